#pragma once

#include <string>
#include <utility>

namespace game {

// The enemy clan of one world: its name for the world scroller and the boss victory message, and the
// nouns for one and for several of its ships.
struct EnemyClan {
    // World number, counted from 1.
    int World = 0;
    std::string Name;
    std::string Singular;
    std::string Plural;

    EnemyClan() = default;
    EnemyClan(int world, std::string name, std::string singular, std::string plural)
        : World(world), Name(std::move(name)), Singular(std::move(singular)), Plural(std::move(plural)) {}
};

}  // namespace game
