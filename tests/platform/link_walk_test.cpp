// A save walks its path once, as the kernel walks it, and writes what that walk judged: another
// user swapping a link in a shared folder while a user saves there, a name with "..", a link of
// the user's own that leads into the shared folder, and a chain of links as long as the kernel
// follows, never turn a save onto a file the user did not name.
#include "platform/SaveReport.h"
#include "platform/WholeFileWriting.h"
#include "support/ChildProcess.h"
#include "support/FileFacts.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"
#include "support/ToldText.h"
#include "support/UnguardedLinks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const OtherUser UserA{1002, 1002, {1002}};
const OtherUser UserB{1001, 1001, {1001}};

const std::string Secret = "A's private notes\n";
const std::string Saved = "#VELDKPF V1.2\nA's pose\n";

// A machine's users: A's home with a private file, and a shared sticky folder anyone may write,
// root's, as /tmp is.
class SharedMachine : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the two users are made by root";
        fs::create_directories(home / "x" / "y");
        fs::create_directories(home / "private");
        fs::create_directories(shared / "inner");
        ASSERT_TRUE(writeFileWhole(notes, Secret));
        for (const fs::path& mine :
             {home, home / "x", home / "x" / "y", home / "private", fs::path(notes)})
            ASSERT_EQ(::chown(mine.c_str(), UserA.id, UserA.group), 0);
        ASSERT_EQ(::chmod((home / "private").c_str(), 0700), 0);
        ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        before = factsOf(notes);
    }

    // A link at `link` to `to`, owned by `user`.
    static void linkOf(const OtherUser& user, const std::string& to, const fs::path& link) {
        fs::create_symlink(to, link);
        ASSERT_EQ(::lchown(link.c_str(), user.id, user.group), 0);
    }

    // Every message a save of `name` by A tells, from the folder `from`, joined by '|'.
    std::string savedByA(const std::string& name, const fs::path& from) const {
        return inChild(
            [&] {
                RecordingPrompter prompter;
                tellWrite(prompter, name, writeFileWhole(name, Saved), "Can't open file: " + name,
                          MessageIcon::Warning);
                return told(prompter);
            },
            [&] { return ::chdir(from.c_str()) == 0 && become(UserA); });
    }

    static std::string plantedMessage(const fs::path& link, const std::string& to) {
        return link.string() + " is a link to " + to +
               " that another user made in a shared folder: a save does not follow it.";
    }

    ScratchFolder scratch;
    const fs::path root = fs::canonical(scratch.path());
    const fs::path home = root / "home" / "a";
    const fs::path shared = root / "home" / "shared";
    const std::string notes = (home / "private" / "notes.txt").string();
    FileFacts before;
};

} // namespace

// B keeps putting a link to A's notes and a file of his own, in turn, at the name A saves again
// and again in the shared folder. No save reaches the notes: each is refused as B's link or
// written into B's file.
TEST_F(SharedMachine, ALinkSwappedWhileTheUserSavesNeverTurnsTheSaveOntoThePrivateFile) {
    const UnguardedLinks unguarded;
    ASSERT_TRUE(UnguardedLinks::unguarded());
    const std::string target = (shared / "p.pse").string();
    ASSERT_TRUE(writeFileWhole(target, "B's pose\n"));
    ASSERT_EQ(::chown(target.c_str(), UserB.id, UserB.group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    const pid_t swapper = ::fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        if (!become(UserB))
            ::_exit(4);
        const std::string link = (shared / ".b-link").string();
        const std::string file = (shared / ".b-file").string();
        // Bounded, should the test not end it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            ::symlink(notes.c_str(), link.c_str());
            ::rename(link.c_str(), target.c_str());
            const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (made >= 0) {
                ::fchmod(made, 0666);
                ::close(made);
            }
            ::rename(file.c_str(), target.c_str());
        }
        ::_exit(0);
    }
    const std::string counted = inChild(
        [&] {
            int written = 0, refused = 0, otherwise = 0;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            for (int save = 0; save < 2000 && std::chrono::steady_clock::now() < until; ++save) {
                const WriteResult result = writeFileWhole(target, Saved);
                if (result)
                    ++written;
                else if (result.error == plantedMessage(target, notes))
                    ++refused;
                else
                    ++otherwise;
            }
            return std::to_string(written) + " written, " + std::to_string(refused) + " refused, " +
                   std::to_string(otherwise) + " failed otherwise";
        },
        [] { return become(UserA); });
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_EQ(factsOf(notes), before) << counted;
    EXPECT_FALSE(counted.starts_with("0 written")) << counted;
}

namespace {

// A name that leads into the shared folder through "..", a link of A's own, or both, and what
// lies at its end there.
struct WalkCase {
    const char* name;
    const char* saved;     // as A names it, from home/a/x/y
    const char* ownLink;   // a link of A's in home/a/x/y, "" for none
    const char* ownLinkTo; // where it leads
    bool byB;              // shared/p.pse is B's link, not A's own
    bool relativeLink;     // shared/p.pse names the notes from the shared folder
};

const WalkCase WalkCases[] = {
    {"DotsUpIntoTheSharedFolder", "../../../shared/p.pse", "", "", true, false},
    {"AnOwnRelativeLinkIntoTheSharedFolder", "up/p.pse", "up", "../../../shared", true, false},
    // The kernel takes ".." after a link as the parent of the folder the link led to, not as
    // the folder the name shows.
    {"DotsAfterAnOwnLink", "deep/../p.pse", "deep", "../../../shared/inner", true, false},
    {"DotsUpToARelativeLinkOfB", "../../../shared/p.pse", "", "", true, true},
    {"DotsUpToAnOwnLink", "../../../shared/p.pse", "", "", false, false},
    {"AnOwnRelativeLinkToAnOwnLink", "up/p.pse", "up", "../../../shared", false, false},
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.name;
}

class WalkedName : public SharedMachine, public ::testing::WithParamInterface<WalkCase> {};

} // namespace

// B's link, reached however the name leads there, is refused and named, and the notes keep
// their bytes; A's own link there is followed and the notes take the new bytes.
TEST_P(WalkedName, AnotherUsersLinkIsRefusedHoweverTheNameLeadsToIt) {
    const WalkCase& c = GetParam();
    const UnguardedLinks unguarded;
    const fs::path from = home / "x" / "y";
    if (*c.ownLink)
        linkOf(UserA, c.ownLinkTo, from / c.ownLink);
    const std::string to = c.relativeLink ? "../a/private/notes.txt" : notes;
    linkOf(c.byB ? UserB : UserA, to, shared / "p.pse");
    const std::string told = savedByA(c.saved, from);
    if (!c.byB) {
        EXPECT_EQ(told, "");
        EXPECT_EQ(factsOf(notes).bytes, Saved);
        return;
    }
    EXPECT_EQ(factsOf(notes), before);
    EXPECT_EQ(told, plantedMessage(shared / "p.pse", c.relativeLink ? (shared / to).string() : to) +
                        "|Can't open file: " + c.saved);
    EXPECT_EQ(namesIn(from).size(), *c.ownLink ? 1u : 0u);
    EXPECT_EQ(namesIn(shared), (std::set<std::string>{"inner", "p.pse"}));
}

INSTANTIATE_TEST_SUITE_P(Names, WalkedName, ::testing::ValuesIn(WalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// A chain of `links` links in `folder`, the first "link-1", the last leading to "real".
std::string chainOf(const fs::path& folder, int links) {
    for (int link = 1; link <= links; ++link)
        fs::create_symlink(link == links ? "real" : "link-" + std::to_string(link + 1),
                           folder / ("link-" + std::to_string(link)));
    return (folder / "link-1").string();
}

} // namespace

// As many links as the kernel follows lead the save to the file; one more is a loop, refused
// with the kernel's reason, and nothing is made.
TEST(LinkChain, TheSaveFollowsAsManyLinksAsTheKernelAndRefusesOneMore) {
    for (const int links : {40, 41}) {
        SCOPED_TRACE(std::to_string(links) + " links");
        ScratchFolder scratch;
        const std::string first = chainOf(scratch.path(), links);
        const int kernel = ::open(first.c_str(), O_WRONLY | O_CREAT, 0644);
        const int kernelError = errno;
        if (kernel >= 0) {
            ::close(kernel);
            fs::remove(scratch.path() / "real");
        }
        const WriteResult written = writeFileWhole(first, Saved);
        if (kernel >= 0) {
            EXPECT_TRUE(written) << written.error;
            EXPECT_EQ(factsOf(scratch.file("real")).bytes, Saved);
        } else {
            EXPECT_EQ(kernelError, ELOOP);
            EXPECT_FALSE(written);
            EXPECT_EQ(written.error, std::strerror(ELOOP));
            EXPECT_FALSE(fs::exists(scratch.path() / "real"));
        }
        EXPECT_EQ(namesIn(scratch.path()).size(),
                  static_cast<std::size_t>(links) + (kernel >= 0 ? 1 : 0));
    }
}
