#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "desktop/CommandLine.h"

int main(int argc, char** argv) {
    // A write past the file-size limit then fails (and is kept and retried) instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    desktop::Options options;
    CLI::App app{"Castle Defence: hold the wall against 150 levels of enemy waves."};
    desktop::AddOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "castle-defence: " << e.what() << "\n" << app.help();
        return 2;
    }
    return desktop::Run(options);
}
