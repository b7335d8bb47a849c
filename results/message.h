#pragma once
// What the course hands the message window when a run or a game ends or the
// login list is asked for: whose it is, and so who gets control back at OK,
// and what happened. The three exercise ends are also what the results
// file records for the attempt.

#include "engine/exercisestate.h"

#include <QString>

enum class MessageCaller { ExerciseScreen = 1, Game = 2, MainMenu = 6 };

enum class MessageMode {
    ExerciseAbandoned = 1,
    ExerciseFinished = 2,
    ExerciseOverTimeLimit = 3,
    GameAbandoned = 4,
    GameWon = 5,
    Login = 6,
};

// The modes that end an exercise run: the attempt is recorded.
constexpr bool isExerciseEnd(MessageMode mode)
{
    return mode == MessageMode::ExerciseAbandoned || mode == MessageMode::ExerciseFinished ||
           mode == MessageMode::ExerciseOverTimeLimit;
}

struct Message {
    MessageCaller caller = MessageCaller::MainMenu;
    MessageMode mode = MessageMode::Login;
    int exerciseNumber = 0; // 1..24 for an exercise end, otherwise 0
    QString gradeText = {};
    QString precisionText = {};
    QString speedText = {};
    // An exercise end: the run as it stood when it ended (its counters and
    // the keys missed), for the run history.
    ExerciseState run = {};
};
