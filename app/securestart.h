// The first thing the program does: when it runs set-group-id (installed so, to reach the
// TEST folder that its group owns), nothing of the user's environment that would load code
// into it or send it to other files may reach Qt, and the group is dropped before any of Qt
// runs.
#pragma once

#include <string>
#include <vector>

namespace dlt {

// The environment ("NAME=value" entries) that a set-group-id start keeps: the display and
// session it talks to and the language, nothing else. XAUTHORITY and ICEAUTHORITY, when
// unset, are made from HOME, which is not kept.
std::vector<std::string> SafeEnvironment(const std::vector<std::string> &environment);

// Called first in main, with main's arguments. A program that runs with a group (or a user)
// other than the user's own replaces its environment by SafeEnvironment, leaves its command
// line out (argc becomes 1: Qt's options can name plug-in folders and files), gives up any
// other user for good, drops the group (FolderGroup::DropAtStart) and stays undumpable.
// False when that fails: the program must end at once.
bool SecureStart(int &argc, char **argv);

} // namespace dlt
