/*
 * Checks how the documents and data folders are chosen from environment variables, the
 * user-dirs.dirs file and defaults under the home folder. Each table case sets its variables and
 * writes its files first, then calls fromEnvironment() and compares both paths. The environment
 * belongs to the whole process, so the fixture saves it before a test and restores it afterwards.
 */
#include "platform/core/user_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Only the variables named here are saved, cleared and restored, so one that a new case sets must
// be added to the list.
const char* const kVariables[] = {"HOME",           "XDG_DOCUMENTS_DIR",      "XDG_CONFIG_HOME",
                                  "XDG_DATA_HOME",  "DRONESIM_DOCUMENTS_DIR", "DRONESIM_DATA_DIR"};

// Every test runs with the variables above cleared and HOME at a fresh
// temporary folder; the real environment comes back afterwards.
class UserFoldersTest : public ::testing::Test {
protected:
    UserFoldersTest() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv(), which may invalidate the pointer from
            // getenv(). An empty optional means the variable was not set, which differs from set
            // to an empty text.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        static int s_next = 0;
        home = fs::temp_directory_path() /
               ("dronesim-home-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        fs::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
    }
    ~UserFoldersTest() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
        // Failure to remove the folder is ignored; the throwing form must not be used in a
        // destructor.
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    // "~" at the start stands for the temporary home.
    fs::path expand(const std::string& text) const {
        if (text.rfind("~", 0) != 0) return text;
        // Skips both "~" and the slash: "~/d" becomes home / "d". With the slash left in, "/d"
        // would be an absolute path and replace home altogether.
        return text.size() == 1 ? home : home / text.substr(2);
    }

    fs::path home;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

struct FolderCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> variables;
    // Files written before the lookup: path ("~" for home), contents.
    std::vector<std::pair<std::string, std::string>> files;
    std::string documents;
    std::string data;
};

class UserFoldersFromEnvironmentTest : public UserFoldersTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UserFoldersFromEnvironmentTest, PicksTheFirstAvailableSource) {
    const FolderCase& c = GetParam();
    // An empty value passes through expand() unchanged, so the variable is set to an empty text
    // and not left unset.
    for (const auto& [name, value] : c.variables) ::setenv(name, expand(value).c_str(), 1);
    for (const auto& [where, contents] : c.files) {
        fs::create_directories(expand(where).parent_path());
        std::ofstream(expand(where)) << contents;
    }
    const UserFolders folders = UserFolders::fromEnvironment();
    EXPECT_EQ(folders.documents, expand(c.documents));
    EXPECT_EQ(folders.data, expand(c.data));
    EXPECT_FALSE(fs::exists(folders.documents)) << "finding the folders creates nothing";
}

// Must stay above kFolderCases, which copies it during static initialization; within one file that
// runs in order of definition.
const std::string kConfigFile = "~/.config/user-dirs.dirs";

// For documents the order is the DRONESIM variable, the XDG variable, the user-dirs file, then the
// default. XDG_DATA_HOME is shared between programs, so "dronesim" is added below it, while
// DRONESIM_DATA_DIR is used as it stands: "~/share" gives "~/share/dronesim" but "~/s" stays
// "~/s". The last case writes two files to show that XDG_CONFIG_HOME decides which one is read.
const FolderCase kFolderCases[] = {
    {"DefaultsUnderHome", {}, {}, "~/Documents", "~/.local/share/dronesim"},
    {"DronesimVariablesWin",
     {{"DRONESIM_DOCUMENTS_DIR", "~/d"}, {"DRONESIM_DATA_DIR", "~/s"},
      {"XDG_DOCUMENTS_DIR", "~/x"}, {"XDG_DATA_HOME", "~/xd"}},
     {{kConfigFile, "XDG_DOCUMENTS_DIR=\"$HOME/fromFile\"\n"}},
     "~/d", "~/s"},
    {"EmptyVariablesCountAsUnset",
     {{"DRONESIM_DOCUMENTS_DIR", ""}, {"DRONESIM_DATA_DIR", ""}, {"XDG_DOCUMENTS_DIR", ""}, {"XDG_DATA_HOME", ""}},
     {},
     "~/Documents", "~/.local/share/dronesim"},
    {"XdgVariablesBeatTheFile",
     {{"XDG_DOCUMENTS_DIR", "~/Docs"}, {"XDG_DATA_HOME", "~/share"}},
     {{kConfigFile, "XDG_DOCUMENTS_DIR=\"$HOME/fromFile\"\n"}},
     "~/Docs", "~/share/dronesim"},
    {"RelativeXdgDataHomeIgnored", {{"XDG_DATA_HOME", "relative/share"}}, {}, "~/Documents", "~/.local/share/dronesim"},
    {"UserDirsFileExpandsHome",
     {},
     {{kConfigFile, "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                    "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"}},
     "~/Papers", "~/.local/share/dronesim"},
    {"UserDirsFileInXdgConfigHome",
     {{"XDG_CONFIG_HOME", "~/cfg"}},
     {{"~/cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n"},
      {kConfigFile, "XDG_DOCUMENTS_DIR=\"$HOME/notThisOne\"\n"}},
     "/srv/shared docs", "~/.local/share/dronesim"},
};
INSTANTIATE_TEST_SUITE_P(UserFolders, UserFoldersFromEnvironmentTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserFoldersTest, WithoutHomeTheCurrentFolderStandsIn) {
    ::unsetenv("HOME");
    // The fixture has cleared the other variables, so with HOME gone no source is left, and the
    // usual default names are placed under the current folder.
    const UserFolders folders = UserFolders::fromEnvironment();
    EXPECT_EQ(folders.documents, fs::current_path() / "Documents");
    EXPECT_EQ(folders.data, fs::current_path() / ".local" / "share" / "dronesim");
}

}  // namespace
