/*
 * Turns keypad, keyboard, mouse and menu-list input into the PendingKey and MenuSelection held in
 * LinkState. Every user key path clears JobKeyPending, so a key a job pressed and the user then
 * replaced or confirmed is never taken back by WithdrawJobKey; only PressJobKey sets it.
 */
#include "console/core/PanelInput.h"

namespace console {

// The digit is masked to four bits: 11 gives 0x10 + 0xB = 0x1B.
int32_t HexKeyCode(int digit) { return kHexKey0 + (digit & 0x0F); }

void PressKey(LinkState& state, int32_t code) {
  state.PendingKey = code;
  state.JobKeyPending = 0;
}

void PressEnterButton(LinkState& state) {
  if (state.PendingKey == kNoKey) state.PendingKey = kEnterKey;
  // The user wants an ENTER too, even when one was pending already.
  state.JobKeyPending = 0;
}

void PressJobKey(LinkState& state, int32_t code) {
  state.PendingKey = code;
  state.JobKeyPending = 1;
}

void WithdrawJobKey(LinkState& state) {
  // A pending key the user has claimed stays pending.
  if (state.JobKeyPending == 0) return;
  state.PendingKey = kNoKey;
  state.JobKeyPending = 0;
}

int DigitRowVirtualKey(uint32_t keycode) {
  // Keys 1..9 and then 0, left to right: the kernel's key numbers 2..11 plus X's offset of 8.
  constexpr uint32_t kKeycodeOfOne = 10;
  constexpr uint32_t kKeycodeOfZero = 19;
  if (keycode < kKeycodeOfOne || keycode > kKeycodeOfZero) return 0;
  // Keycode 14 gives '1' + 4 = '5'; 19 wraps to '0'.
  return keycode == kKeycodeOfZero ? '0' : static_cast<int>('1' + (keycode - kKeycodeOfOne));
}

int32_t KeyCodeForVirtualKey(int virtualKey) {
  switch (virtualKey) {
    case kVkReturn: return kEnterKey;
    case kVkEscape: return kEscKey;
    case kVkUp: return HexKeyCode(0x0B);
    case kVkDown: return HexKeyCode(0x0F);
    default: break;
  }
  // Only upper-case letters map, so 'C' gives 0x1C.
  if (virtualKey >= '0' && virtualKey <= '9') return HexKeyCode(virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'F') return HexKeyCode(virtualKey - 'A' + 10);
  return kNoKey;
}

void KeyDown(LinkState& state, int virtualKey) {
  int32_t code = KeyCodeForVirtualKey(virtualKey);
  if (code != kNoKey) PressKey(state, code);
}

void MouseDown(LinkState& state, bool rightButton) {
  state.IdleFlag = 0;
  if (rightButton) PressKey(state, kEscKey);
}

void MenuListClick(LinkState& state, int index) {
  if (index >= 0) state.MenuSelection = index;
}

void MenuListDoubleClick(LinkState& state, int index) {
  if (index < 0) return;
  state.MenuSelection = index;
  // Outside mode 1 a double click only selects.
  if (state.MenuListMode == 1) PressKey(state, kEnterKey);
}

}  // namespace console
