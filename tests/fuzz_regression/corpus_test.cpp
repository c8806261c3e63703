// The fuzz corpora as regression tests: each file goes once through its
// target's entry point, which aborts when the code under test breaks its
// contract (so a failing file fails, by name, as its own test).
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The entry points have C linkage, where parameters play no part in the name, so each target needs
// a name of its own to be linked into this one program.
extern "C" int record_reader_fuzz_input(const std::uint8_t* data, std::size_t size);
extern "C" int record_name_fuzz_input(const std::uint8_t* data, std::size_t size);
extern "C" int scene_loader_fuzz_input(const std::uint8_t* data, std::size_t size);
extern "C" int settings_file_fuzz_input(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Runs while GoogleTest registers the tests, so the list of files is fixed before the first one
// starts. Subfolders are not searched, and a missing target folder makes directory_iterator throw.
std::vector<fs::path> corpusOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(DRONESIM_FUZZ_CORPUS) / target))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the index in each test name the same from run
    // to run for the same set of files.
    std::sort(files.begin(), files.end());
    return files;
}

// Returns void because ASSERT_TRUE needs that to leave the function early. An empty file is passed
// on with size 0, and its data pointer may then be null.
void feed(int (*entry)(const std::uint8_t*, std::size_t), const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << file;
}

// Test names are the file names, with what GoogleTest refuses in a name replaced.
std::string nameOf(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // Two files such as a-b and a_b become the same name, so the index keeps them apart: a-b.txt
    // at index 3 becomes a_b_txt_3.
    return name + "_" + std::to_string(info.index);
}

class RecordReaderCorpus : public ::testing::TestWithParam<fs::path> {};
TEST_P(RecordReaderCorpus, FileIsReadOrRefusedWithAReason) { feed(record_reader_fuzz_input, GetParam()); }
// The folder name and the function passed to feed must belong to the same target, here and in the
// three suites below.
INSTANTIATE_TEST_SUITE_P(Fuzz, RecordReaderCorpus, ::testing::ValuesIn(corpusOf("record_reader")), nameOf);

class RecordNameCorpus : public ::testing::TestWithParam<fs::path> {};
TEST_P(RecordNameCorpus, UsableNameStaysInsideTheRecordsFolder) { feed(record_name_fuzz_input, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fuzz, RecordNameCorpus, ::testing::ValuesIn(corpusOf("record_name")), nameOf);

class SceneLoaderCorpus : public ::testing::TestWithParam<fs::path> {};
TEST_P(SceneLoaderCorpus, SceneRunsOrIsRefusedNamingTheFile) { feed(scene_loader_fuzz_input, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fuzz, SceneLoaderCorpus, ::testing::ValuesIn(corpusOf("scene_loader")), nameOf);

class SettingsFileCorpus : public ::testing::TestWithParam<fs::path> {};
TEST_P(SettingsFileCorpus, StoreKeepsWhatItCanAndSavesAFileItReadsBack) {
    feed(settings_file_fuzz_input, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Fuzz, SettingsFileCorpus, ::testing::ValuesIn(corpusOf("settings_file")), nameOf);

}  // namespace
