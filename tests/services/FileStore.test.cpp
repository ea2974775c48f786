/*
 * Tests a key-value store kept in one JSON file, and an in-memory counterpart, with real files in
 * a scratch folder. Values change in memory and reach the disk only through flush(). Most tests
 * therefore put raw text in place, open a store on it, flush, and compare the bytes on disk or a
 * second store opened on the same folder. The rule behind many of them is that earlier data is not
 * lost: content that cannot be used is moved aside, and a flush that fails leaves the old file as
 * it was.
 */
#include "platform/desktop/FileStore.hpp"
#include "platform/services/MemoryStore.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dulcora {
namespace {

using test::readText;
using test::writeText;

// The paths are built from m_scratch, so it has to be declared before them. The store's folder
// does not exist at first; writeStore() or a successful flush creates it.
class FileStoreTest : public testing::Test {
protected:
    test::ScratchFolder m_scratch;
    std::filesystem::path m_folder = m_scratch / "dulcora";
    std::filesystem::path m_file = m_folder / "dulcora.json";

    void writeStore(const std::string& text) {
        std::filesystem::create_directories(m_folder);
        writeText(m_file, text);
    }
    // Lists whatever lies beside the store file, which covers both temporary files and copies kept
    // aside. The folder must exist, because the directory iterator throws otherwise.
    [[nodiscard]] std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            if (entry.path().filename() != "dulcora.json") names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(FileStoreTest, FreshDeviceHasNoKeysAndNothingOnDiskUntilFlushed) {
    FileStore store(m_folder);
    EXPECT_FALSE(store.get("jucat1"));
    EXPECT_TRUE(store.onDisk().is_null());
    EXPECT_TRUE(store.set("jucat1", 0));
    EXPECT_TRUE(store.onDisk().is_null()) << "set must not write";
    ASSERT_TRUE(store.flush()) << store.lastError(); // creates the missing folder
    EXPECT_EQ(store.onDisk(), nlohmann::json({{"jucat1", 0}}));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(FileStoreTest, FlushedValuesSurviveARestartWithTheirTypes) {
    {
        FileStore store(m_folder);
        store.set("jucat2", 1);
        store.set("name", "Ana");
        store.set("flag", true);
        store.set("half", 0.5);
        ASSERT_TRUE(store.flush());
    }
    FileStore again(m_folder);
    EXPECT_EQ(again.get("jucat2"), StoreValue(1));
    EXPECT_EQ(again.get("name"), StoreValue("Ana"));
    EXPECT_EQ(again.get("flag"), StoreValue(true));
    EXPECT_EQ(again.get("half"), StoreValue(0.5));
    // The raw text is searched because a comparison of JSON values would not notice a change:
    // nlohmann::json treats 1 and 1.0 as equal.
    EXPECT_NE(readText(m_file).find("\"jucat2\":1"), std::string::npos) << "whole numbers stay integers";
}

// One value and whether has() should report it as present.
struct Absence {
    const char* name;
    StoreValue value;
    bool present;
};

class StoreAbsence : public testing::TestWithParam<Absence> {};

TEST_P(StoreAbsence, FalseValuesCountAsAbsent) {
    MemoryStore store;
    store.set("k", GetParam().value);
    EXPECT_EQ(store.has("k"), GetParam().present);
}

// Zero, false and empty text count as absent. The text "0" is present because it is not empty, and
// 0.25 would be lost if the check first cut the number down to an integer.
INSTANTIATE_TEST_SUITE_P(Values, StoreAbsence,
                         testing::Values(Absence{"Zero", 0, false}, Absence{"One", 1, true},
                                         Absence{"False", false, false}, Absence{"True", true, true},
                                         Absence{"EmptyText", "", false}, Absence{"Text", "0", true},
                                         Absence{"Fraction", 0.25, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStoreTest, MissingKeyIsAbsent) {
    FileStore store(m_folder);
    EXPECT_FALSE(store.has("agree_privacy"));
}

// A store the game cannot use reads as a first launch, but its bytes are never lost: the first
// flush moves them aside, byte for byte, before it writes the fresh store.
struct UnusableStore {
    const char* name;
    std::string text;
};

// FileStoreTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UnusableStoreTest : public FileStoreTest, public testing::WithParamInterface<UnusableStore> {};

TEST_P(UnusableStoreTest, IsKeptAsideByteForByteBeforeAFreshStoreIsWritten) {
    const std::string& original = GetParam().text;
    writeStore(original);
    {
        std::vector<std::string> heard;
        FileStore store(m_folder, [&](const std::string& s) { heard.push_back(s); });
        EXPECT_FALSE(store.has("agree_privacy"));
        EXPECT_FALSE(store.lastError().empty());
        EXPECT_EQ(heard.size(), 1u) << "the reason is reported";
        // This store is destroyed without a flush, and its destructor must not write the value
        // either.
        store.set("jucat1", 0); // memory only
    }
    EXPECT_EQ(readText(m_file), original) << "opening and writing in memory must not touch the file";
    FileStore store(m_folder);
    store.set("agree_privacy", 1);
    ASSERT_TRUE(store.flush()) << store.lastError();
    EXPECT_EQ(store.keptAside(), m_folder / "dulcora.json.kept");
    EXPECT_EQ(readText(m_folder / "dulcora.json.kept"), original);
    EXPECT_EQ(store.onDisk(), nlohmann::json({{"agree_privacy", 1}}));
    // The file is now a good store, so a second flush must not move it aside or touch the copy
    // already kept.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(m_folder / "dulcora.json.kept"), original) << "moved aside once, then flushed as usual";

    // A second bad store later never replaces the first one kept.
    writeStore(original);
    FileStore again(m_folder);
    // Nothing was set here; the flush alone has to rescue the unusable file under the next free
    // name.
    ASSERT_TRUE(again.flush());
    EXPECT_EQ(readText(m_folder / "dulcora.json.kept-2"), original);
    EXPECT_EQ(readText(m_folder / "dulcora.json.kept"), original);
}

// The last text opens 60,000 arrays and closes none, so the reader has to survive the depth as
// well as reject the syntax.
INSTANTIATE_TEST_SUITE_P(Stores, UnusableStoreTest,
                         testing::Values(UnusableStore{"CorruptJson", "{\"agree_privacy\": 1, \"jucat1\": "},
                                         UnusableStore{"NotAnObject", "[1,2]"},
                                         UnusableStore{"NotJsonAtAll", "\x89PNG"},
                                         UnusableStore{"DeepButBroken", std::string(60000, '[') + "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Valid stores the game can keep only in part: its flags are read, what is too deep or too big
// is left out, and the whole file is kept aside byte for byte before the first write.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
// The entry sits between the flags on purpose: jucat1 and jucat2 can be found only if reading goes
// on behind the part that is left out.
std::string flagsAnd(const std::string& entry) {
    return "{\"agree_privacy\": 1, " + entry + ", \"jucat1\": 1, \"jucat2\": 1}";
}

struct PartialStore {
    const char* name;
    std::string text;
    const char* dropped; // what the log names as left out
};

class PartialStoreTest : public FileStoreTest, public testing::WithParamInterface<PartialStore> {};

TEST_P(PartialStoreTest, KeepsItsFlagsAndKeepsTheFileAsideBeforeAWriteOfLinearSize) {
    const std::string& original = GetParam().text;
    writeStore(original);
    {
        std::string heard;
        FileStore store(m_folder, [&](const std::string& s) { heard += s + "\n"; });
        for (const char* key : {"agree_privacy", "jucat1", "jucat2"}) EXPECT_TRUE(store.has(key)) << key;
        EXPECT_FALSE(store.has("jucat3"));
        EXPECT_NE(heard.find(GetParam().dropped), std::string::npos) << heard;
        // The flush has not happened yet, so this value has to come out of the original file, deep
        // or oversized as it is.
        EXPECT_EQ(store.onDisk()["jucat2"], 1);
        store.set("jucat3", 1);
        ASSERT_TRUE(store.flush()) << store.lastError();
        EXPECT_EQ(readText(m_folder / "dulcora.json.kept"), original);
    }
    // Four short flags fit easily in 200 bytes, so the bound shows that neither the dropped entry
    // nor the padding was written back.
    EXPECT_LT(std::filesystem::file_size(m_file), 200u) << readText(m_file).substr(0, 200);
    FileStore again(m_folder);
    EXPECT_TRUE(again.lastError().empty()) << again.lastError();
    for (const char* key : {"agree_privacy", "jucat1", "jucat2", "jucat3"}) EXPECT_TRUE(again.has(key)) << key;
}

// Padding after the closing brace belongs to no entry, so only the size is reported there, while
// the long text is a single entry and is named by its key. Both go past 2 MiB.
INSTANTIATE_TEST_SUITE_P(
    Stores, PartialStoreTest,
    testing::Values(
        // 400 kB, under the size limit, nested far past any stack.
        PartialStore{"TwoHundredThousandLevels", flagsAnd("\"deep\": " + nested(200000)), "'deep': nested"},
        PartialStore{"FiveThousandLevels", flagsAnd("\"deep\": " + nested(5000)), "'deep': nested"},
        PartialStore{"FiftyThousandLevels", flagsAnd("\"deep\": " + nested(50000)), "'deep': nested"},
        PartialStore{"PaddedToTwoMegabytes", flagsAnd("\"x\": 0") + std::string(2 * 1024 * 1024, ' '), "too large"},
        PartialStore{"LongTextPastTheLimit", flagsAnd("\"padding\": \"" + std::string(2 * 1024 * 1024, 'x') + "\""),
                     "'padding': too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStoreTest, ShallowNestedEntriesAreKeptAndTheStoreIsWrittenCompactly) {
    const std::string shallow = nested(16);
    writeStore("{\n  \"jucat1\": 1,\n  \"deepish\": " + shallow + ",\n  \"list\": [1, {\"a\": \"b\"}]\n}\n");
    FileStore store(m_folder);
    EXPECT_TRUE(store.lastError().empty()) << store.lastError();
    ASSERT_TRUE(store.flush());
    // Keys come out in sorted order, whatever their order in the file, with no spaces and one
    // newline at the end. Sixteen levels are within what the store keeps, so nothing was dropped
    // and no copy is set aside.
    EXPECT_EQ(readText(m_file), "{\"deepish\":" + shallow + ",\"jucat1\":1,\"list\":[1,{\"a\":\"b\"}]}\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "dulcora.json.kept"));
}

TEST_F(FileStoreTest, EmptyStoreIsAFirstLaunchWithNothingToKeep) {
    writeStore("");
    FileStore store(m_folder);
    // A file of no bytes is not valid JSON, yet it must not be reported as damaged, and no copy of
    // it is kept.
    EXPECT_TRUE(store.lastError().empty());
    store.set("jucat1", 0);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(leftovers().empty());
}

// Root reads any file, so the unreadable store is opened by an unprivileged child process.
TEST_F(FileStoreTest, StoreThatCannotBeOpenedIsNeverWrittenOver) {
    const std::string original = R"({"agree_privacy": 1, "jucat2": 1})";
    writeStore(original);
    std::filesystem::permissions(m_file, std::filesystem::perms::none);
    // The folders are opened to everyone so that the child can reach the file and could create or
    // rename files beside it. Folder rights therefore cannot be what stops the flush; the store
    // has to refuse by itself.
    std::filesystem::permissions(m_scratch.path(), std::filesystem::perms::all);
    std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    // The result is a number because a failed expectation inside a forked child would not reach
    // the parent's test report. 10 means that opening went wrong, 11 that the flush did, and 0
    // that both behaved.
    auto attempt = [&]() -> int {
        FileStore store(m_folder);
        if (store.has("agree_privacy") || store.lastError().empty()) return 10;
        store.set("agree_privacy", 1);
        if (store.flush() || store.lastError().empty()) return 11;
        return 0;
    };
    int outcome = -1;
    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, which skips the destructors and exit handlers it shares
        // with the parent, so it cannot remove the scratch folder the parent still needs.
        if (child == 0) {
            // The group goes first, since a process that has given up root may no longer change
            // it.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(12);
            ::_exit(attempt());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // -2 stands for a child ended by a signal, which has no exit status to read.
        outcome = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    } else {
        outcome = attempt();
    }
    // Without its read permission back, the file could not be compared below when the test runs as
    // an ordinary user.
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readText(m_file), original);
    EXPECT_TRUE(leftovers().empty()) << "no temporary file, nothing kept aside: the file was left alone";
}

TEST_F(FileStoreTest, StaleTemporaryFilesAreRemovedAtStartAndYoungOnesLeftAlone) {
    writeStore(R"({"jucat3": 1})");
    const auto stale = m_folder / ".dulcora.json.tmp-Old123";
    const auto young = m_folder / ".dulcora.json.tmp-New456";
    const auto other = m_folder / ".other.tmp-Old789";
    // All three files hold the same text, so only the name and the age can decide which one is
    // removed.
    for (const auto& path : {stale, young, other}) writeText(path, R"({"jucat3": 0, "half-writ)");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
    std::filesystem::last_write_time(stale, old);
    std::filesystem::last_write_time(other, old);
    std::vector<std::string> heard;
    FileStore store(m_folder, [&](const std::string& s) { heard.push_back(s); });
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(young)) << "may belong to a flush running right now";
    EXPECT_TRUE(std::filesystem::exists(other)) << "not the store's";
    // One message, for the one file that was removed.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(store.get("jucat3"), StoreValue(1));
}

TEST_F(FileStoreTest, StoreThatIsAFolderReadsEmptyAndCannotBeFlushed) {
    // A folder takes the place of the store file, and a regular file cannot be renamed over it.
    std::filesystem::create_directories(m_file);
    FileStore store(m_folder);
    EXPECT_FALSE(store.get("jucat1"));
    store.set("jucat1", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(std::filesystem::is_directory(m_file));
    EXPECT_TRUE(leftovers().empty()) << "no temporary file may stay behind";
}

TEST_F(FileStoreTest, UnreachableFolderMakesFlushFailNotCrash) {
    // A plain file stands where a parent folder is needed, so the store's folder cannot be
    // created.
    writeText(m_scratch / "plainfile", "x");
    FileStore store(m_scratch / "plainfile" / "dulcora");
    store.set("jucat1", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.lastError().empty());
}

TEST_F(FileStoreTest, LeftoverTemporaryFileFromAKilledWriteIsIgnored) {
    writeStore(R"({"jucat3": 1})");
    // The file carries the store's own temporary prefix and a conflicting value for jucat3, so
    // reading it by mistake would show as 0 or as absent.
    writeText(m_folder / ".dulcora.json.tmp-AbC123", R"({"jucat3": 0, "half-writ)");
    FileStore store(m_folder);
    EXPECT_EQ(store.get("jucat3"), StoreValue(1));
    store.set("jucat4", 0);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(FileStore(m_folder).get("jucat3"), StoreValue(1));
}

// A write that dies halfway (here: the disk quota runs out) must leave the old store whole.
TEST_F(FileStoreTest, FailedWriteKeepsTheOldStore) {
    const std::string old = R"({"agree_privacy": 1})";
    writeStore(old);
    FileStore store(m_folder);
    // 256 KiB is far more than the 4096 bytes a file may grow to below, so the write is sure to be
    // cut off partway.
    store.set("big", std::string(256 * 1024, 'x'));

    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that flush() can handle, so it has to be set before the limit is
    // lowered.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    // Only the soft limit goes down; the hard limit stays, which lets an ordinary user raise it
    // again afterwards.
    tiny.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool flushed = store.flush();
    // The limit is lifted before any expectation runs, because it applies to every file this
    // process writes, including a test log.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(readText(m_file), old);
    EXPECT_TRUE(leftovers().empty()) << "the half-written temporary file must be removed";
    EXPECT_EQ(store.get("big")->text()->size(), 256u * 1024) << "memory keeps the value for a later flush";
}

TEST_F(FileStoreTest, EntriesOfOtherJsonTypesAreKeptAcrossAFlush) {
    writeStore(R"({"jucat1": 1, "extra": [1, 2], "nothing": null})");
    FileStore store(m_folder);
    // An array is no value that get() can return, so the key reads as missing although the entry
    // stays in the store and is written back.
    EXPECT_FALSE(store.get("extra"));
    store.set("jucat2", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.onDisk(), nlohmann::json::parse(R"({"jucat1": 1, "jucat2": 1, "extra": [1, 2], "nothing": null})"));
}

TEST(StoreValue, NonFiniteNumbersAreRefused) {
    MemoryStore store;
    // JSON has no way to write infinity, so the value is refused when it is set and the key stays
    // absent.
    EXPECT_FALSE(store.set("k", std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(store.get("k"));
}

TEST(FileStoreFolder, FollowsXdgDataHomeThenHome) {
    test::ScopedEnv home("HOME", "/home/ana");
    {
        test::ScopedEnv data("XDG_DATA_HOME", "/data/here");
        EXPECT_EQ(FileStore::defaultFolder(), std::filesystem::path("/data/here/dulcora"));
    }
    // The inner scope has restored the variable by now. The XDG rules call for absolute paths, so
    // a relative one is passed over and the folder is derived from HOME.
    test::ScopedEnv relative("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(FileStore::defaultFolder(), std::filesystem::path("/home/ana/.local/share/dulcora"));
}

TEST(MemoryStore, FailingFlushLeavesTheSnapshot) {
    MemoryStore store(nlohmann::json({{"jucat1", 1}}));
    store.set("agree_privacy", 1);
    store.failFlushes(true);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.onDisk(), nlohmann::json({{"jucat1", 1}}));
    store.failFlushes(false);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.onDisk(), nlohmann::json({{"jucat1", 1}, {"agree_privacy", 1}}));
    // The failed attempt is counted too: one refused flush and one that worked make 2.
    EXPECT_EQ(store.flushCount(), 2);
}

} // namespace
} // namespace dulcora
