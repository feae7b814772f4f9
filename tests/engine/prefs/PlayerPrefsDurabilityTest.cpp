// A writer process is killed at random moments; every write it acknowledged must be in the
// store afterwards, whole, and the file must pass its integrity check every time.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTestDir.h"

namespace {

// Appends rather than "k" + to_string(i): g++ 12 at -O3 warns falsely (-Wrestrict) on that.
std::string TaggedPlayerPrefsDurability(char tag, int i) {
    std::string s(1, tag);
    s += std::to_string(i);
    return s;
}

std::string IntKey(int i) {
    return TaggedPlayerPrefsDurability('k', i);
}

// Spans several pages, so a torn write would show up as a mix of two payloads: the index at
// both ends and a fill that changes with it.
std::string Payload(int i) {
    const std::string tag = TaggedPlayerPrefsDurability('#', i) + '#';
    return tag + std::string(9000, static_cast<char>('a' + i % 26)) + tag;
}

// Parses the index back out of a payload; -1 when it is not a whole one.
int PayloadIndex(const std::string& s) {
    if (s.size() < 2 || s[0] != '#') return -1;
    const int i = std::atoi(s.c_str() + 1);
    return Payload(i) == s ? i : -1;
}

// Child side: writes forever from `first`, acknowledging each index once its writes returned.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int first, int ackFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that failed mid-test
    if (getppid() == 1) _exit(5);
    if (!PlayerPrefs::Open(dir)) _exit(3);
    for (int i = first; i < first + 200'000; ++i) {
        PlayerPrefs::SetInt(IntKey(i), i);
        PlayerPrefs::SetString("payload", Payload(i));
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(6);
}

// Kills and reaps the writer and closes the pipe whichever way the test leaves a cycle.
struct Writer {
    pid_t pid = -1;
    int status = 0;
    int ackFd = -1;  // read end
    void KillAndReap() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
    }
    // Waits for one acknowledgement; false if none came in time.
    bool AwaitAck(int& index) const {
        pollfd p{ackFd, POLLIN, 0};
        return poll(&p, 1, 5000) == 1 &&
               read(ackFd, &index, sizeof index) == static_cast<ssize_t>(sizeof index);
    }
    ~Writer() {
        KillAndReap();
        if (ackFd >= 0) close(ackFd);
    }
};

TEST_F(PrefsTest, KilledWriterLosesNothingAcknowledged) {
    constexpr int kKills = 80;
    std::mt19937 rng(0xC417);
    // Short enough that some kills land while the writer is still opening the store.
    std::uniform_int_distribution<int> delayUs(300, 8000);

    int lastAck = -1;  // every index up to here was acknowledged by some writer
    for (int cycle = 0; cycle < kKills; ++cycle) {
        SCOPED_TRACE(testing::Message() << "cycle " << cycle << ", last ack " << lastAck);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Writer writer;
        writer.ackFd = fds[0];
        writer.pid = fork();
        ASSERT_GE(writer.pid, 0);
        if (writer.pid == 0) {
            close(fds[0]);
            RunWriter(dir_, lastAck + 1, fds[1]);
        }
        close(fds[1]);
        // Every other writer is first let through one write, so the run keeps making progress
        // however slow the machine is; the others may die before their first.
        int index = 0;
        if (cycle % 2 == 1) {
            ASSERT_TRUE(writer.AwaitAck(index)) << "writer made no progress";
            ASSERT_EQ(index, lastAck + 1);
            lastAck = index;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        writer.KillAndReap();
        ASSERT_TRUE(WIFSIGNALED(writer.status) && WTERMSIG(writer.status) == SIGKILL)
            << "writer stopped on its own, status " << writer.status;

        // The pipe keeps what the writer sent before it died; its end closed with it.
        while (read(writer.ackFd, &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
            ASSERT_EQ(index, lastAck + 1) << "acks arrive in order";
            lastAck = index;
        }

        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        ASSERT_TRUE(PlayerPrefs::MovedAsidePath().empty()) << "a kill damaged the store";
        EXPECT_EQ(IntegrityCheck(File()), "ok");
        for (int i = 0; i <= lastAck; ++i) {
            ASSERT_EQ(PlayerPrefs::GetInt(IntKey(i), -1), i) << "acknowledged write lost";
        }
        if (lastAck >= 0) {
            // The write after the last ack may or may not have landed, but never half of it.
            const int stored = PayloadIndex(PlayerPrefs::GetString("payload"));
            ASSERT_GE(stored, lastAck) << "payload torn or older than acknowledged";
            ASSERT_LE(stored, lastAck + 1);
        }
        PlayerPrefs::Close();  // the next writer must not inherit an open connection
    }
}

}  // namespace
