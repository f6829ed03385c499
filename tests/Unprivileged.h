// Runs a piece of a test as a user without privileges: root may write into every folder, so
// a test of a folder that may not be written runs its work in a child process that has given
// root up (it becomes nobody). The work's texts come back through a pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// The texts work returns, or an empty list when the child could not run it.
inline std::vector<std::string>
AsUnprivilegedUser(const std::function<std::vector<std::string>()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
        for (const std::string& text : work())
            if (write(channel[1], text.c_str(), text.size() + 1) < 0) _exit(1);
        _exit(0);
    }
    close(channel[1]);
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> texts;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return texts;
    for (size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
        texts.push_back(all.substr(start, end - start));
    return texts;
}
