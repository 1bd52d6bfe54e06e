#pragma once
// Unit-level procedures of the engine: start and stop, driver look-up by name, the
// user-request callback, the switch for following relations, and the exit step at program end.
#include "isam/IFDriverLow.h"

#include <QByteArray>

#include <cstdint>

namespace qdisam {

extern bool IFDInitialized;
extern bool IFDCallActive;
extern bool IFDAutoLink;
extern uint8_t IFDWorstLink;

// Starts the engine: file layer in NetMode with PageBuffers page buffers, an open-file ring of
// RingSize slots (at least 7).
void IFDInitIsam(uint8_t NetMode, int32_t PageBuffers, uint16_t RingSize);
// Stops it; refused (28724, Name the first registered driver) while drivers are registered.
void IFDExitIsam(QByteArray &Name);
// The first registered driver of that name (upper case, 40 bytes); 12364 and nullptr when none.
IFDriverPtr IFDGetDriverByName(const QByteArray &Name);
// Closes every table of the open-file ring, from its head; stops at the first error.
void IFDCloseAllFiles();
bool IFDIsamInitialized();
bool IFDFunctionActive();
// The callback drivers created afterwards take for their questions to the user.
void IFDSetUserRequestProc(FuncUserYesNo Proc);
const FuncUserYesNo &currentUserRequestProc();
void IFDSetAutoLink(bool on);
bool IFDGetAutoLink();
// The last call's failure as a kind of user message (0 none, 1 fatal, 2..9 below).
uint8_t IFDGetUserErrorClass();

// The exit step's close: every registered driver's table, in list order, failures ignored.
void isamCloseRegisteredTables();

// The entry and exit steps around a unit-level procedure; the work runs while the entry left
// IFDErrorClass at 0.
void unitCallEntry(uint16_t number);
void unitCallExit();

} // namespace qdisam
