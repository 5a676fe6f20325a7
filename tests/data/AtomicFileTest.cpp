#include "data/AtomicFile.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>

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

// Sets the process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};

mode_t permissionsOf(const fs::path& file)
{
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(AtomicFile, GivesTheNewFileThePermissionsItsAccessAsksFor)
{
    struct Row {
        AtomicFile::Access access;
        mode_t umask;
        std::optional<mode_t> replaced; // none: a new file
        mode_t expected;
    };
    using enum AtomicFile::Access;
    const Row rows[] = {
        {ownerOnly, 022, std::nullopt, 0600},
        {ownerOnly, 022, 0644, 0600},
        {document, 022, std::nullopt, 0644},
        {document, 077, std::nullopt, 0600},
        {document, 002, std::nullopt, 0664},
        {document, 077, 0644, 0644},
        {document, 022, 0640, 0640},
        {document, 022, 0600, 0600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::oct << "umask " << row.umask << " replaced "
                                        << row.replaced.value_or(0) << " access " << static_cast<int>(row.access));
        testing::TemporaryDirectory folder;
        const fs::path target = folder.path() / "pack.parquet";
        if (row.replaced) {
            AtomicFile::replace(target, "old");
            fs::permissions(target, static_cast<fs::perms>(*row.replaced));
        }
        const Umask mask(row.umask);
        AtomicFile::replace(target, "new", row.access);
        EXPECT_EQ(permissionsOf(target), row.expected) << std::oct << permissionsOf(target);
        EXPECT_EQ(AtomicFile::read(target), "new");
        EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"pack.parquet"});
    }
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
