#pragma once
// The switches of the layout generations, known to every layer.

namespace qdui {

// The newer layout generation is switched off in this program. Everything behind it stays
// unreachable; the classic paths are the ones that run.
inline constexpr bool VX7Erlaubt = false;
// Fade-in of forms and preloaded dialogs follow the same switch.
inline constexpr bool keinflackern = VX7Erlaubt;
inline constexpr bool preloadschecked = VX7Erlaubt;
// Property of a menu or menu bar: false when the program does not draw it itself.
inline constexpr char OwnerDrawEigenschaft[] = "OwnerDraw";

} // namespace qdui
