#pragma once
// The automation driver: the real game, headless on the virtual clock, steered by one JSON
// command per line and answering one JSON object per line. Scenario tests run the same
// Driver in process; a person reproducing a bug runs it from a shell.
#include <istream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/Clip.hpp"

namespace dulcora {

class Game;

class Driver {
public:
    explicit Driver(Game& game) : m_game(game) {}
    // Handles one command line; never throws, answers errors as {"ok":false,"error":...}.
    nlohmann::json handle(const std::string& line);
    nlohmann::json handle(const nlohmann::json& cmd);
    nlohmann::json handle(const char* line) { return handle(std::string(line)); }
    // Reads commands until end of input or quit; returns the exit code.
    int run(std::istream& in, std::ostream& out);
    [[nodiscard]] bool quitRequested() const { return m_quit; }

    // Resolves a dotted path from the shell's main clip ("@module…" for the module's).
    [[nodiscard]] ClipPtr resolve(const std::string& path, std::string& error) const;
    // A stage point where a press would have `clip` as its target, if any.
    [[nodiscard]] std::optional<Point> pointFor(const ClipPtr& clip) const;

private:
    nlohmann::json query(const ClipPtr& c) const;
    nlohmann::json state() const;
    nlohmann::json fields() const;
    Game& m_game;
    bool m_quit = false;
};

} // namespace dulcora
