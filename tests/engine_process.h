// The engine binary as a running process, driven line by line through its
// pipes with deadlines, the way a GUI talks to it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class EngineProcess {
   public:
    EngineProcess() {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            execl(TOBRENNE_BINARY, TOBRENNE_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~EngineProcess() {
        closeInput();
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    bool started() const { return pid_ > 0 && input_ >= 0; }

    void send(const std::string& text) {
        const std::string line = text + "\n";
        [[maybe_unused]] ssize_t written = write(input_, line.data(), line.size());
    }

    void closeInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    // The next output line, or nothing when none is complete within
    // timeoutMs (or the output has ended).
    std::optional<std::string> readLine(int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const size_t newline = pending_.find('\n');
            if (newline != std::string::npos) {
                std::string line = pending_.substr(0, newline);
                pending_.erase(0, newline + 1);
                return line;
            }
            const int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left < 0 || !fill(left)) return std::nullopt;
        }
    }

    // Reads lines until one starts with prefix (returned) or timeoutMs pass;
    // every line read is kept in seen.
    std::optional<std::string> waitFor(const std::string& prefix, int timeoutMs,
                                       std::vector<std::string>* seen = nullptr) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left < 0) return std::nullopt;
            std::optional<std::string> line = readLine(left);
            if (!line) return std::nullopt;
            if (seen) seen->push_back(*line);
            if (line->rfind(prefix, 0) == 0) return line;
        }
    }

    // The exit status once the process has ended within timeoutMs, or -1.
    int waitForExit(int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (Clock::now() > deadline) return -1;
            usleep(1000);
        }
    }

   private:
    using Clock = std::chrono::steady_clock;

    bool fill(int timeoutMs) {
        pollfd fd{output_, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof(buffer));
        if (got <= 0) return false;
        pending_.append(buffer, size_t(got));
        return true;
    }

    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    bool exited_ = false;
    std::string pending_;
};

// How much longer the sanitizer builds may take for a deadline than the
// release build, whose deadlines are the ones a GUI needs.
#ifdef TOBRENNE_SANITIZED
constexpr double DEADLINE_SCALE = 10;
#else
constexpr double DEADLINE_SCALE = 1;
#endif

// Milliseconds since start.
inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
