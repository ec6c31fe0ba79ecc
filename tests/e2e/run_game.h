#pragma once
// Runs the facesling executable with arguments and collects what it printed and its
// exit code, for the end-to-end tests.

#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout, one entry per line
};

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// `withStderr`: the error lines are collected with the printed ones.
inline GameRun RunGame(const std::vector<std::string>& args, bool withStderr = false) {
    std::string cmd = Quote(FACESLING_EXE);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " --log-level error";
    if (withStderr) cmd += " 2>&1";
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::string current;
    while (fgets(buffer, sizeof buffer, pipe)) {
        current += buffer;
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            run.lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) run.lines.push_back(current);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace e2e
