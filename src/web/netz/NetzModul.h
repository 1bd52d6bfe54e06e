#pragma once
// The network module: the program's network functions (web/Netz.h) on Qt Network. Loaded on
// the first network use, so that a start that stays offline never maps Qt Network.
#include "web/Netz.h"

#include <QtGlobal>

#include <type_traits>

// The module's entry function (NetzEinstiegName): installs the network functions in dienst.
extern "C" Q_DECL_EXPORT void qdNetzEinrichten(TNetzDienst &dienst);
static_assert(std::is_same_v<decltype(&qdNetzEinrichten), TNetzEinstieg>);

// Installs them as the program's network functions (NetzDienst), for programs that link them.
void NetzEinrichten();
