#include "scene/pictures_folder.h"

#include "platform/core/user_folders.h"

std::filesystem::path picturesFolder() {
    return xdgUserFolder("DRONESIM_PICTURES_DIR", "XDG_PICTURES_DIR", "Pictures");
}
