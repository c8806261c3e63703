/*
 * Picks the assets folder from up to three candidates; a non-empty environment value wins without
 * a check that it exists.
 */
#include "platform/scenes/asset_folder.h"

#include <cstdlib>
#include <system_error>

std::filesystem::path findAssetsFolder(const std::filesystem::path& executableFolder) {
    if (const char* fromEnvironment = std::getenv("DRONESIM_ASSETS_DIR"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
#ifdef DRONESIM_SOURCE_ASSETS_DIR
    // With an error code, is_directory returns false instead of throwing.
    std::error_code ignored;
    if (std::filesystem::is_directory(DRONESIM_SOURCE_ASSETS_DIR, ignored)) return DRONESIM_SOURCE_ASSETS_DIR;
#endif
    return executableFolder / "assets";
}
