/*
 * Exercises replacing, reading, cleaning up and moving aside files in real temporary folders. Many
 * checks list the folder afterwards, because a write must leave the target whole and no temporary
 * beside it, whether it succeeds or fails. FileSizeLimit and Umask change settings of the whole
 * process and put them back when they go out of scope, so their scopes decide which steps run
 * under the changed setting. Other file work running in the process at that time would be affected
 * too.
 */
#include "data/AtomicFile.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to compare with a fixed
    // list. Hidden files are listed too, which is how a leftover temporary shows up.
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers the largest file this process may write, for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Ignored before the limit drops, because the signal's default action ends the process.
        // With it ignored, a write past the limit fails with an error code instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit lowered = saved_;
        // Just the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so the low limit is never in force
        // together with the default action.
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
    // The content may arrive in pieces. The empty piece in the middle adds nothing and doesn't end
    // the output.
    AtomicFile::replace(target, [](const AtomicFile::Output& output) {
        output("sec");
        output("");
        output("ond");
    });
    EXPECT_EQ(AtomicFile::read(target, AtomicFile::smallFileLimit), "second");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"data.json"});
}

TEST(AtomicFile, AFailedReplacementLeavesTheOldFileAndNoTemporary)
{
    testing::TemporaryDirectory folder;
    const fs::path target = folder.path() / "data.json";
    AtomicFile::replace(target, "old content");

    // The exception from the writer must reach the caller after half the content was handed over,
    // with the target still holding its old text.
    EXPECT_THROW(AtomicFile::replace(target,
                                     [](const AtomicFile::Output& output) {
                                         output("half of the new");
                                         throw std::runtime_error("encoder gave up");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(AtomicFile::read(target, AtomicFile::smallFileLimit), "old content");

    {
        // 4096 bytes against a limit of 1024 make the write fail partway. The block ends before
        // the checks below, so they run with the normal limit back in place.
        const FileSizeLimit limit(1024); // the disk fills up halfway through the new content
        EXPECT_THROW(AtomicFile::replace(target, std::string(4096, 'x')), std::system_error);
    }
    EXPECT_EQ(AtomicFile::read(target, AtomicFile::smallFileLimit), "old content");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"data.json"});

    EXPECT_THROW(AtomicFile::replace(folder.path() / "missing" / "data.json", "x"), std::system_error);
}

// Sets the process's umask for the life of the object.
class Umask {
public:
    // umask returns the previous mask as it sets the new one, so one call both saves and changes
    // it.
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};

mode_t permissionsOf(const fs::path& file)
{
    struct stat status {};
    ::stat(file.c_str(), &status);
    // The mask strips the file type from st_mode and keeps the permission bits along with
    // set-user-ID, set-group-ID and sticky.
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
    // ownerOnly gives 0600 even over an old 0644. A new document gets 0666 less the umask: 022
    // leaves 0644, 002 leaves 0664, 077 leaves 0600. A replaced document keeps the old file's mode
    // whatever the umask, so 0644 survives 077.
    const Row rows[] = {
        {ownerOnly, 022, std::nullopt, 0600}, {ownerOnly, 022, 0644, 0600},        {document, 022, std::nullopt, 0644},
        {document, 077, std::nullopt, 0600},  {document, 002, std::nullopt, 0664}, {document, 077, 0644, 0644},
        {document, 022, 0640, 0640},          {document, 022, 0600, 0600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::oct << "umask " << row.umask << " replaced "
                                          << row.replaced.value_or(0) << " access " << static_cast<int>(row.access));
        testing::TemporaryDirectory folder;
        const fs::path target = folder.path() / "pack.parquet";
        if (row.replaced) {
            AtomicFile::replace(target, "old");
            // Set explicitly after the write, so the old file's mode doesn't depend on the umask
            // the tests were started with.
            fs::permissions(target, static_cast<fs::perms>(*row.replaced));
        }
        const Umask mask(row.umask);
        AtomicFile::replace(target, "new", row.access);
        EXPECT_EQ(permissionsOf(target), row.expected) << std::oct << permissionsOf(target);
        EXPECT_EQ(AtomicFile::read(target, AtomicFile::smallFileLimit), "new");
        EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"pack.parquet"});
    }
}

// Each of these would block a plain open or read for ever, or fill the memory, if the reader let it.
TEST(AtomicFile, ReadsOnlyRegularFilesUpToTheLimitWithoutWaiting)
{
    testing::TemporaryDirectory folder;
    const fs::path dir = folder.path();
    folder.write("empty.json", "");
    folder.write("small.json", "1234");
    folder.write("large.json", std::string(5, 'x'));
    // A plain open of a FIFO for reading waits until some writer opens it, and here none does.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.json", dir / "to-fifo.json");
    // This device never reports an end, so a reader that waited for one would go on until memory
    // ran out.
    fs::create_symlink("/dev/zero", dir / "to-zero.json");
    fs::create_symlink(dir / "small.json", dir / "to-small.json");
    fs::create_directory(dir / "folder.json");

    const struct {
        const char* name;
        std::optional<std::string> content;
        std::errc failure;
    } rows[] = {
        {"missing.json", std::nullopt, std::errc::no_such_file_or_directory},
        {"folder.json", std::nullopt, std::errc::is_a_directory},
        {"fifo.json", std::nullopt, std::errc::invalid_argument},
        {"to-fifo.json", std::nullopt, std::errc::invalid_argument},
        {"to-zero.json", std::nullopt, std::errc::invalid_argument},
        {"large.json", std::nullopt, std::errc::file_too_large},
        {"empty.json", "", std::errc{}},
        {"small.json", "1234", std::errc{}},
        {"to-small.json", "1234", std::errc{}},
    };
    // The limit is inclusive: small.json has exactly 4 bytes and is read, large.json has 5 and is
    // refused.
    constexpr std::size_t limit = 4;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code error;
        EXPECT_EQ(AtomicFile::read(dir / row.name, limit, &error), row.content);
        // A value-initialised errc is 0, so the rows that succeed also require that no error was
        // set.
        EXPECT_EQ(error, std::make_error_condition(row.failure)) << error.message();
        AtomicFile::ReadBuffer buffer;
        EXPECT_EQ(AtomicFile::readInto(dir / row.name, buffer, limit, 16) == std::error_code{},
                  row.content.has_value());
        // A refused file must leave the buffer empty: large.json may not leave its first 4 bytes
        // there.
        EXPECT_EQ(buffer.content(), row.content.value_or(""));
    }
}

TEST(AtomicFile, TemporaryNamesAreOnlyThoseOfTheWritesOwnPattern)
{
    // A temporary is a dot, the target's name, another dot and six letters or digits. XXXXXX fits
    // that as well, and the X in place of the second dot shows that the dot is taken literally.
    const struct {
        const char* name;
        bool temporary;
    } rows[] = {
        {".settings.json.a1B2c3", true},   {".settings.json.XXXXXX", true},
        {"settings.json.a1B2c3", false}, // not hidden
        {".settings.json.a1B2c", false}, // five letters
        {".settings.json.a1B2c3d", false}, // seven
        {".settings.json.a1-2c3", false}, // not mkstemp's letters
        {".settings.json~", false},        {".settings.jsonXa1B2c3", false},
        {".other.json.a1B2c3", false},     {".settings.json.bad", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AtomicFile::isTemporaryOf(row.name, "settings.json"), row.temporary) << row.name;
}

TEST(AtomicFile, RemovesTheStaleTemporariesOfItsTargetsAndNothingElse)
{
    testing::TemporaryDirectory folder;
    const fs::path dir = folder.path();
    for (const char* name : {".settings.json.a1B2c3", ".settings.json.Zz9Yy8", ".series-industry.json.000000",
                             ".other.json.a1B2c3", "settings.json", ".settings.json.swp", "notes.txt"})
        folder.write(name, "x");
    fs::create_directory(dir / ".settings.json.dirdir"); // the name fits, but it is no file
    fs::create_symlink(dir / "notes.txt", dir / ".settings.json.linkme");
    // A write still in progress, in this or another running program, holds its lock.
    folder.write(".settings.json.inWork", "half");
    // An flock belongs to the open file description, so this lock also holds against another open
    // of the file within the same process. That lets one process play both the writer and the
    // cleaner. Read access is enough for an exclusive lock.
    const int writing = ::open((dir / ".settings.json.inWork").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    const std::vector<std::string> targets{"settings.json", "series-industry.json"};
    // The three are the two settings.json temporaries and the one of series-industry.json. The
    // locked file, the folder and the link fit the pattern too, but must stay and not be counted.
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir, targets), 3);
    ::close(writing);
    EXPECT_EQ(entriesOf(dir),
              (std::vector<std::string>{".other.json.a1B2c3", ".settings.json.dirdir", ".settings.json.inWork",
                                        ".settings.json.linkme", ".settings.json.swp", "notes.txt", "settings.json"}));
    // A folder that doesn't exist is no error, there is just nothing to remove.
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir / "missing", targets), 0);
}

TEST(AtomicFile, MovesAsideWithoutReplacingAnEarlierOne)
{
    testing::TemporaryDirectory folder;
    const fs::path file = folder.path() / "settings.json";
    // Each round writes the file anew, because moveAside renames it away. The first takes .bad and
    // later ones .bad-2 and .bad-3, so earlier content is kept.
    for (const char* content : {"first", "second", "third"}) {
        folder.write("settings.json", content);
        AtomicFile::moveAside(file);
    }
    EXPECT_EQ(entriesOf(folder.path()),
              (std::vector<std::string>{"settings.json.bad", "settings.json.bad-2", "settings.json.bad-3"}));
    EXPECT_EQ(folder.read("settings.json.bad"), "first");
    EXPECT_EQ(folder.read("settings.json.bad-3"), "third");
    folder.write("settings.json", "fourth");
    // The return value is the new path, which a caller needs because the number depends on what is
    // already there.
    EXPECT_EQ(AtomicFile::moveAside(file), folder.path() / "settings.json.bad-4");
    EXPECT_THROW(AtomicFile::moveAside(file), std::system_error) << "nothing left to move";
}

} // namespace
} // namespace vantrel
