// The sections of the benchmark. Each returns its lines of the table; the start-up and the
// response sections run their samples in fresh processes of this program ("--child MODE"),
// because a student always meets a program that has just started.
#pragma once

#include "benchsupport.h"

#include <QStringList>

namespace dlt::bench {

QList<Row> StartupRows(const Options &options);
QList<Row> ResponseRows(const Options &options);
QList<Row> ClockRows(const Options &options);
QList<Row> RevealRows(const Options &options);
QList<Row> HoldRows(const Options &options);

// The child processes. Each prints its findings on standard output, one per line, and
// returns the process's exit code.
int BareWindowChild();                    // "idle <peak KiB>"
int StartupChild(const QString &root);    // "idle <peak KiB>"
int ResponseChild(quint32 seed);          // "sample <kind> <ns>" lines, or "error <text>"

// The gestures whose response is measured, in the order of the table.
QStringList ResponseKinds();

} // namespace dlt::bench
