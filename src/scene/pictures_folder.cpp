/*
 * Takes the pictures entry from the platform's user folders, looked up afresh on each call.
 */
#include "scene/pictures_folder.h"

#include "platform/core/user_folders.h"

std::filesystem::path picturesFolder() { return UserFolders::fromEnvironment().pictures; }
