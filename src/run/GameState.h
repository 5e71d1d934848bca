#pragma once

#include <cstdint>

// The run's state. Only Prepare, Playing and GameOver are ever entered; the others keep their
// numbers.
enum class GameState : std::int32_t {
    Prepare = 0,
    Playing = 1,
    Paused = 2,
    PreGameOver = 3,
    GameOver = 4
};
