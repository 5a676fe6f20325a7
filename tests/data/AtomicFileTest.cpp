#include "data/AtomicFile.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers the largest file this process may write, for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(AtomicFile, ReplacesWholeAndReadsBack)
{
    testing::TemporaryDirectory folder;
    const fs::path target = folder.path() / "data.json";
    AtomicFile::replace(target, "first");
    AtomicFile::replace(target, [](const AtomicFile::Output& output) {
        output("sec");
        output("");
        output("ond");
    });
    EXPECT_EQ(AtomicFile::read(target), "second");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"data.json"});
}

TEST(AtomicFile, AFailedReplacementLeavesTheOldFileAndNoTemporary)
{
    testing::TemporaryDirectory folder;
    const fs::path target = folder.path() / "data.json";
    AtomicFile::replace(target, "old content");

    EXPECT_THROW(AtomicFile::replace(target,
                                     [](const AtomicFile::Output& output) {
                                         output("half of the new");
                                         throw std::runtime_error("encoder gave up");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(AtomicFile::read(target), "old content");

    {
        const FileSizeLimit limit(1024); // the disk fills up halfway through the new content
        EXPECT_THROW(AtomicFile::replace(target, std::string(4096, 'x')), std::system_error);
    }
    EXPECT_EQ(AtomicFile::read(target), "old content");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"data.json"});

    EXPECT_THROW(AtomicFile::replace(folder.path() / "missing" / "data.json", "x"), std::system_error);
}

TEST(AtomicFile, ReadNeverThrows)
{
    testing::TemporaryDirectory folder;
    std::error_code error;
    EXPECT_EQ(AtomicFile::read(folder.path() / "missing.json", &error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(AtomicFile::read(folder.path(), &error), std::nullopt);
    EXPECT_EQ(error, std::errc::is_a_directory);
    folder.write("empty.json", "");
    EXPECT_EQ(AtomicFile::read(folder.path() / "empty.json", &error), "");
    EXPECT_FALSE(error);
}

} // namespace
} // namespace vantrel
