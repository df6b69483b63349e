/*
 * Keeps the texts of six grids as row-major string vectors, with row 0 as the header, along with
 * each grid's cursor. There are address, hex and character grids for both an 8-bit and a 16-bit
 * page. RefreshGrids fills the data rows from the buffer under one BufferLock at the view's
 * position. Typed text flows from TypeChar or EraseChar through BeginEntry into SetEditText, which
 * picks HexEdit, CharEdit or AddressEdit by grid. A finished hex or character entry is written
 * with PokeByte or PokeWord and mirrored into its twin grid; the cursors of the other grids on the
 * page follow, and the cursor moves on. An address entry moves the view instead. The counters
 * typedCount_, skipEditCount_, partialHex_ and modified_ carry state from one event to the next.
 */
#include "buffer/core/GridEditor.h"

#include <algorithm>

#include "buffer/core/DataBuffer.h"
#include "buffer/core/EditRecords.h"
#include "buffer/core/HexText.h"

namespace buffer {
namespace {

// The platform grid's in-place editor holds at most this many characters.
constexpr std::size_t kEditorLimit = 9;
// One hex digit per cell, so an address row shows six digits.
constexpr int kAddressCells = 6;

bool IsAddressGrid(GridId grid) { return grid == GridId::Address8 || grid == GridId::Address16; }
bool IsHexGrid(GridId grid) { return grid == GridId::Hex8 || grid == GridId::Hex16; }
bool IsCharGrid(GridId grid) { return grid == GridId::Ascii8 || grid == GridId::Ascii16; }

// Only a to f are raised, because only hex digits are ever passed through it.
char Upper(char c) { return (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c; }

// The edit masks of the 8-bit page: "A" on the address cells (one letter or digit, required),
// "C" on the character cells (one character of any kind, required). A masked editor holds
// exactly its one character: a typed one replaces it and none can be erased.
enum class EditMask { None, Alphanumeric, AnyChar };

// Only the grids of the 8-bit page are masked; the 16-bit address and character grids take free
// text.
EditMask MaskOf(GridId grid) {
  switch (grid) {
    case GridId::Address8: return EditMask::Alphanumeric;
    case GridId::Ascii8: return EditMask::AnyChar;
    default: return EditMask::None;
  }
}

// ASCII letters and digits only; Latin-1 letters above 0x7F are refused.
bool IsAlphanumeric(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

int ColumnCount(GridId grid) {
  switch (grid) {
    case GridId::Address8:
    case GridId::Address16: return kAddressCells;
    case GridId::Hex16: return 8;
    default: return 16;
  }
}

// Depends on the enum's order: the three grids before Address16 make up the 8-bit page.
ScrollBarId PageOf(GridId grid) {
  return static_cast<int>(grid) < static_cast<int>(GridId::Address16) ? ScrollBarId::Bits8
                                                                      : ScrollBarId::Bits16;
}

std::string CharText(std::uint8_t byte) {
  // An empty text reads back as 0 in SyncTwinCell, so a 0x00 byte survives the round trip through
  // the character grid.
  return byte == 0 ? std::string() : std::string(1, static_cast<char>(byte));
}

GridEditor::GridEditor(const EditProfile& profile, DataBuffer& buffer, DumpView& view,
                       EditRecords* records)
    : profile_(profile), buffer_(buffer), view_(view), records_(records) {
  for (int g = 0; g < kGridCount; ++g) {
    // The extra row is the header. Example: 16 columns with 8 rows shown give 144 cells.
    cells_[g].assign(static_cast<std::size_t>(ColumnCount(GridId(g)) * (Rows() + 1)), {});
  }
  // Headers are written once here; RefreshGrids touches only rows 1 to Rows().
  WriteHeaders();
}

std::string& GridEditor::Cell(GridId grid, int column, int row) {
  // The index is row times column count plus column, with no bounds check. Example: Hex16 column 3
  // in row 2 is index 19.
  return cells_[Index(grid)][static_cast<std::size_t>(row * ColumnCount(grid) + column)];
}

const std::string& GridEditor::Text(GridId grid, int column, int row) const {
  return cells_[Index(grid)][static_cast<std::size_t>(row * ColumnCount(grid) + column)];
}

void GridEditor::WriteHeaders() {
  for (int c = 0; c < 16; ++c) {
    Cell(GridId::Hex8, c, 0) = FormatHex(static_cast<std::uint32_t>(c), 2);
    Cell(GridId::Ascii8, c, 0) = FormatHex(static_cast<std::uint32_t>(c), 1);
    // Each byte pair is labelled above its second cell with the word's column.
    if (c % 2 == 1) Cell(GridId::Ascii16, c, 0) = FormatHex(static_cast<std::uint32_t>(c - 1) / 2, 1);
  }
  // The word grid's headers are four-digit column numbers.
  for (int c = 0; c < 8; ++c) Cell(GridId::Hex16, c, 0) = FormatHex(static_cast<std::uint32_t>(c), 4);
}

void GridEditor::RefreshGrids() {
  // Data that came in under a half-typed byte do not end its entry: the next digit completes
  // it, over them. A redraw that shows other bytes in the cell does.
  const std::optional<std::string> entry = EntryOverSameByte();
  // The entry is saved before the rows are rewritten and put back at the end. editing_ stays set
  // only if the entry survives.
  editing_ = entry.has_value();
  const BufferLock lock(buffer_);
  for (int r = 1; r <= Rows(); ++r) {
    // Each row's first address comes from the view, so the address cells follow the view even when
    // its start is not a multiple of the row length.
    const std::int64_t rowAddress = view_.CellAddress(r, 0);
    RefreshBytes(lock, r, rowAddress);
    RefreshWords(lock, r, rowAddress);
    RefreshAddressCells(r, rowAddress);
  }
  if (entry) Cell(editingGrid_, editingCell_.column, editingCell_.row) = *entry;
}

std::optional<std::string> GridEditor::EntryOverSameByte() const {
  if (!editing_ || !IsHexGrid(editingGrid_) || view_.FirstRow() != editingFirstRow_ ||
      buffer_.BufSize() != editingBufSize_)
    return std::nullopt;
  return Text(editingGrid_, editingCell_.column, editingCell_.row);
}

void GridEditor::ShowAddressInRow(std::int64_t address, int cursorRow) {
  // Asks for a first row that puts the address's row at cursorRow. The row is then worked out
  // again from the FirstRow the view actually took, so near either end the cursor can land on
  // another row than the one asked for.
  view_.ShowFromRow(address / kRowBytes - (cursorRow - 1));
  const int row = static_cast<int>(address / kRowBytes - view_.FirstRow() + 1);
  const int column = static_cast<int>(address % kRowBytes);
  const GridCell cell8{column, row};
  // AsciiColumnOffset is its own inverse (xor 1 for little-endian), so it maps a byte column to a
  // character column as well as back.
  const GridCell cell16{AsciiColumnOffset(column), row};
  MoveCursor(GridId::Hex8, cell8);
  SyncGridCursor(GridId::Hex8, cell8);
  MoveCursor(GridId::Ascii16, cell16);
  SyncGridCursor(GridId::Ascii16, cell16);
  // MoveCursor has already cleared editing_, so this redraw drops any unfinished entry.
  RefreshGrids();
}

// Cells past the end show nothing rather than bytes of an earlier, larger buffer.
void GridEditor::RefreshBytes(const BufferLock& lock, int row, std::int64_t rowAddress) {
  for (int c = 0; c < 16; ++c) {
    const std::int64_t a = rowAddress + c;
    const bool inside = a < lock.size();
    Cell(GridId::Hex8, c, row) = inside ? FormatHex(lock[static_cast<std::size_t>(a)], 2) : "";
    Cell(GridId::Ascii8, c, row) = inside ? CharText(lock[static_cast<std::size_t>(a)]) : "";
  }
}

void GridEditor::RefreshWords(const BufferLock& lock, int row, std::int64_t rowAddress) {
  for (int k = 0; k < 8; ++k) {
    const std::int64_t a = rowAddress + 2 * k;
    std::string& word = Cell(GridId::Hex16, k, row);
    std::string& left = Cell(GridId::Ascii16, 2 * k, row);
    std::string& right = Cell(GridId::Ascii16, 2 * k + 1, row);
    // A word that starts at or past the end blanks its hex cell and both character cells.
    if (a >= lock.size()) {
      word.clear();
      left.clear();
      right.clear();
      continue;
    }
    // The slack past BufSize makes the pair read safe at the very end.
    const std::uint8_t first = lock[static_cast<std::size_t>(a + AsciiColumnOffset(0))];
    const std::uint8_t second = lock[static_cast<std::size_t>(a + AsciiColumnOffset(1))];
    word = FormatHex(first, 2) + FormatHex(second, 2);
    left = CharText(first);
    right = CharText(second);
  }
}

// Six cells show the first six digits; seven-digit addresses lose their last one.
void GridEditor::RefreshAddressCells(int row, std::int64_t rowAddress) {
  const std::string bytes = FormatHex(static_cast<std::uint32_t>(rowAddress), 6);
  // The word grid shows the row's address halved. Example: row 0x120 shows 000120 on the byte page
  // and 000090 on the word page.
  const std::string words = FormatHex(static_cast<std::uint32_t>(rowAddress / 2), 6);
  for (int c = 0; c < kAddressCells; ++c) {
    Cell(GridId::Address8, c, row) = bytes.substr(static_cast<std::size_t>(c), 1);
    Cell(GridId::Address16, c, row) = words.substr(static_cast<std::size_t>(c), 1);
  }
}

bool GridEditor::PokeByte(int column, int gridRow, std::uint8_t value) {
  // Row 0 is the header.
  if (gridRow - 1 < 0) return false;
  const std::int64_t a = view_.CellAddress(gridRow, column);
  BufferLock lock(buffer_);
  if (a < 0 || a >= lock.size()) return false;
  lock[static_cast<std::size_t>(a)] = value;
  return true;
}

bool GridEditor::PokeWord(int wordColumn, int gridRow, std::uint16_t value) {
  const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
  const std::uint8_t low = static_cast<std::uint8_t>(value & 0xFF);
  // The word's text reads high byte first; the byte that lands at the lower address
  // depends on the view's byte order.
  const bool first = PokeByte(2 * wordColumn, gridRow, profile_.bigEndianWords ? high : low);
  const bool second = PokeByte(2 * wordColumn + 1, gridRow, profile_.bigEndianWords ? low : high);
  // A word that straddles the end writes only its first byte and still counts as written.
  return first || second;
}

std::int64_t GridEditor::CursorAddress(GridId grid) const {
  const GridCell cell = Cursor(grid);
  // A 16-bit character column shows the byte of its pair in the word's order.
  const int column = grid == GridId::Ascii16 ? AsciiColumnOffset(cell.column) : cell.column;
  // Grid row 1 is the view's first row, which is why one row's worth of bytes is taken off.
  return (cell.row + view_.FirstRow()) * kRowBytes + column - kRowBytes;
}

std::int64_t GridEditor::ReadAddressCells(GridId grid, int gridRow) const {
  std::string digits;
  for (int c = 0; c < kAddressCells; ++c) {
    const std::string& cell = Text(grid, c, gridRow);
    // Digits are read up to the first empty cell, so a blanked cell shortens the number.
    if (cell.empty()) break;
    digits += cell[0];
  }
  std::int64_t address = ParseHex(digits);
  if (grid == GridId::Address16) address *= 2;
  // Rows above this one are subtracted, so the result is where the view must start. Example:
  // "000120" typed in row 3 gives 0x120 minus two rows, clamped at 0.
  if (gridRow > 0) address -= std::int64_t{gridRow - 1} * kRowBytes;
  return std::max<std::int64_t>(address, 0);
}

// ---- focus, mouse and keys ----

void GridEditor::FocusIn(GridId grid) {
  // Character and address grids swallow the next SetEditText through CountAndSkip: the editor's
  // report of the cell's own text must not count as typing.
  if (!IsHexGrid(grid)) skipEditCount_ = 1;
}

void GridEditor::FocusOut(GridId) {
  // Leaving a grid restarts the typed count and drops any entry.
  typedCount_ = 0;
  editing_ = false;
}

void GridEditor::EditorOpened(GridId grid) {
  const GridCell cell = Cursor(grid);
  // The cell's text goes through the normal handler first. Clearing editing_ afterwards makes the
  // first typed character replace that text.
  SetEditText(grid, Text(grid, cell.column, cell.row));
  editing_ = false;
}

void GridEditor::MouseDown(GridId grid, int column, int row) {
  // Presses on the header row or outside the grid are ignored.
  if (row < 1 || row > Rows() || column < 0 || column >= ColumnCount(grid)) return;
  MoveCursor(grid, {column, row});
  SyncGridCursor(grid, {column, row});
  // Clicks are recorded only on the 8-bit hex grid, and only with a records list and editRecords
  // set.
  if (grid == GridId::Hex8 && records_ && profile_.editRecords) RecordClick(column, row);
}

void GridEditor::RecordClick(int column, int row) {
  // The row's address comes from the view: the six address cells cut seven-digit ones. The
  // text is the byte itself, not the cell, which may hold an unfinished entry.
  const std::int64_t address = view_.CellAddress(row, column);
  const BufferLock lock(buffer_);
  const std::string text = address < lock.size()
                               ? FormatHex(lock[static_cast<std::size_t>(address)], 2)
                               : Text(GridId::Hex8, column, row);
  // The record holds the row's start address from the view, the column and the byte's text.
  records_->Add({static_cast<std::int32_t>(view_.CellAddress(row, 0)), column, text});
}

GridCell GridEditor::Target(GridId grid, GridKey key) const {
  const GridCell at = Cursor(grid);
  const int last = ColumnCount(grid) - 1;
  switch (key) {
    // Page keys jump to the first or last data row; the other keys clamp to rows 1..Rows() and
    // columns 0..last.
    case GridKey::PageUp: return {at.column, 1};
    case GridKey::PageDown: return {at.column, Rows()};
    case GridKey::Up: return {at.column, std::max(at.row - 1, 1)};
    case GridKey::Down: return {at.column, std::min(at.row + 1, Rows())};
    case GridKey::Home: return {0, at.row};
    case GridKey::End: return {last, at.row};
    case GridKey::Left: return {std::max(at.column - 1, 0), at.row};
    case GridKey::Right: return {std::min(at.column + 1, last), at.row};
    case GridKey::Other: break;
  }
  return at;
}

void GridEditor::KeyDown(GridId grid, GridKey key) {
  const GridCell target = Target(grid, key);
  // partialHex_ is set by an unfinished HexEdit. The next key clears it and moves only this grid's
  // cursor, with no scroll and no sync.
  if (IsHexGrid(grid) && partialHex_) {
    // The key after an unfinished hex entry moves only the grid's own cursor.
    partialHex_ = 0;
    if (key != GridKey::Other) MoveCursor(grid, target);
    return;
  }
  if (key == GridKey::Other) return;
  const int row = Cursor(grid).row;
  const ScrollBarId bar = PageOf(grid);
  // Scrolling happens only from the edge row. The clamped target keeps the cursor on that row
  // while the view moves under it, and Scroll redraws the grids.
  if (key == GridKey::PageUp && row <= 1) Scroll(bar, ScrollCode::PageUp, 0);
  if (key == GridKey::PageDown && row > Rows() - 1) Scroll(bar, ScrollCode::PageDown, 0);
  if (key == GridKey::Up && row <= 1) Scroll(bar, ScrollCode::LineUp, 0);
  if (key == GridKey::Down && row > Rows() - 1) Scroll(bar, ScrollCode::LineDown, 0);
  MoveCursor(grid, target);
  SyncGridCursor(grid, target);
}

void GridEditor::Scroll(ScrollBarId bar, ScrollCode code, std::int32_t position) {
  view_.Scroll(bar, code, position);
  RefreshGrids();
}

void GridEditor::WheelRows(std::int32_t rows) {
  // A zero step does not redraw.
  if (rows == 0) return;
  view_.MoveToRow(view_.FirstRow() + rows);
  RefreshGrids();
}

void GridEditor::MoveCursor(GridId grid, GridCell cell) {
  cursor_[Index(grid)] = cell;
  // Any cursor move ends the entry, so typing in the new cell starts afresh.
  editing_ = false;
}

void GridEditor::MoveOn(GridId grid) {
  GridCell cell = Cursor(grid);
  if (cell.column + 1 < ColumnCount(grid)) {
    ++cell.column;
  } else {
    cell.column = 0;
    // Past the last column the cursor goes to column 0 of the next row; from the last row it
    // returns to row 1 without scrolling.
    cell.row = cell.row >= Rows() ? 1 : cell.row + 1;
  }
  MoveCursor(grid, cell);
}

void GridEditor::SyncGridCursor(GridId grid, GridCell cell) {
  auto rowOnly = [&](GridId other) { cursor_[Index(other)].row = cell.row; };
  auto put = [&](GridId other, int column) { cursor_[Index(other)] = {column, cell.row}; };
  switch (grid) {
    // Hex8 and Ascii8 share columns. Hex16 word k pairs with Ascii16 column 2k, and the reverse
    // pairing halves the column. The address grids share only the row.
    case GridId::Hex8: rowOnly(GridId::Address8); put(GridId::Ascii8, cell.column); break;
    case GridId::Ascii8: rowOnly(GridId::Address8); put(GridId::Hex8, cell.column); break;
    case GridId::Hex16: rowOnly(GridId::Address16); put(GridId::Ascii16, 2 * cell.column); break;
    case GridId::Ascii16: rowOnly(GridId::Address16); put(GridId::Hex16, cell.column / 2); break;
    case GridId::Address8: rowOnly(GridId::Hex8); rowOnly(GridId::Ascii8); break;
    case GridId::Address16: rowOnly(GridId::Hex16); rowOnly(GridId::Ascii16); break;
  }
}

void GridEditor::SyncTwinCell(GridId grid, GridCell cell) {
  const std::string& text = Text(grid, cell.column, cell.row);
  const std::uint8_t first = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]);
  switch (grid) {
    case GridId::Hex8:
      // Only the low byte of the parsed text is shown as a character.
      Cell(GridId::Ascii8, cell.column, cell.row) = CharText(ParseHex(text) & 0xFF);
      break;
    case GridId::Ascii8: Cell(GridId::Hex8, cell.column, cell.row) = FormatHex(first, 2); break;
    case GridId::Hex16: {
      const std::uint32_t v = ParseHex(text);
      // The word text's high byte goes to the left character cell and its low byte to the right.
      Cell(GridId::Ascii16, 2 * cell.column, cell.row) = CharText((v >> 8) & 0xFF);
      Cell(GridId::Ascii16, 2 * cell.column + 1, cell.row) = CharText(v & 0xFF);
      break;
    }
    case GridId::Ascii16: {
      std::string& word = Cell(GridId::Hex16, cell.column / 2, cell.row);
      // The four blanks let substr work on a short word text. An odd column replaces the low two
      // digits and an even column the high two. Example: "4142" with 'Z' in column 1 becomes
      // "415A".
      const std::string h = word + "    ";
      word = cell.column % 2 == 1 ? h.substr(0, 2) + FormatHex(first, 2)
                                  : FormatHex(first, 2) + h.substr(2, 2);
      break;
    }
    default: break;
  }
}

// ---- typed text ----

void GridEditor::TypeChar(GridId grid, std::uint8_t ch) {
  const GridCell cell = Cursor(grid);
  const EditMask mask = MaskOf(grid);
  // Non-alphanumeric characters are dropped in the 8-bit address grid.
  if (mask == EditMask::Alphanumeric && !IsAlphanumeric(ch)) return;
  std::string text;
  const bool sameCell = editing_ && editingGrid_ == grid && editingCell_ == cell;
  // Text is appended only when the entry continues in the same unmasked cell; otherwise the typed
  // character replaces the cell.
  if (sameCell && mask == EditMask::None) text = Text(grid, cell.column, cell.row);
  if (text.size() >= kEditorLimit) return;
  text += static_cast<char>(ch);
  BeginEntry(grid, cell);
  SetEditText(grid, text);
}

void GridEditor::EraseChar(GridId grid) {
  // Masked grids have no erase.
  if (MaskOf(grid) != EditMask::None) return;
  const GridCell cell = Cursor(grid);
  std::string text = Text(grid, cell.column, cell.row);
  if (!text.empty()) text.pop_back();
  BeginEntry(grid, cell);
  SetEditText(grid, text);
}

void GridEditor::BeginEntry(GridId grid, GridCell cell) {
  editing_ = true;
  editingGrid_ = grid;
  editingCell_ = cell;
  // These snapshots let RefreshGrids decide whether an unfinished entry still lies over the same
  // byte.
  editingFirstRow_ = view_.FirstRow();
  editingBufSize_ = buffer_.BufSize();
}

void GridEditor::SetEditText(GridId grid, const std::string& text) {
  const GridCell cell = Cursor(grid);
  // The raw text goes in first, and the grid's handler then normalises it.
  Cell(grid, cell.column, cell.row) = text.substr(0, kEditorLimit);
  if (grid == GridId::Hex8) HexEdit(grid, text, 2);
  else if (grid == GridId::Hex16) HexEdit(grid, text, 4);
  else if (IsCharGrid(grid)) CharEdit(grid, text);
  else if (IsAddressGrid(grid)) AddressEdit(grid, text);
}

void GridEditor::HexEdit(GridId grid, std::string text, std::size_t digits) {
  const GridCell cell = Cursor(grid);
  text = text.substr(0, kEditorLimit);
  ++typedCount_;
  // The entry is complete once it has as many characters as digits: 2 for Hex8, 4 for Hex16.
  const bool complete = text.size() > digits - 1;
  for (char& c : text) {
    // A non-hex character becomes '0'. Lowercase is raised only once the entry is complete.
    if (!IsHexDigit(c)) c = '0';
    else if (complete) c = Upper(c);
  }
  if (grid == GridId::Hex16) text = text.substr(0, digits);
  Cell(grid, cell.column, cell.row) = text;

  // Writing also needs enough notifications since focus came in. Example: typing "4" leaves a
  // partial entry; "41" then writes 0x41, shows 'A' in the twin cell and moves the cursor on.
  if (complete && typedCount_ > static_cast<int>(digits) - 1 && !text.empty()) {
    const std::uint32_t value = ParseHex(text);
    const bool written = grid == GridId::Hex8
                             ? PokeByte(cell.column, cell.row, value & 0xFF)
                             : PokeWord(cell.column, cell.row, value & 0xFFFF);
    // modified_ stays 1 once set; nothing in this class resets it.
    if (written) modified_ = 1;
    SyncTwinCell(grid, cell);
    SyncGridCursor(grid, cell);
    MoveOn(grid);
  } else if (!text.empty() && text[0] != ' ' && typedCount_ > 0) {
    SyncGridCursor(grid, cell);
    partialHex_ = 1;
  }
}

bool GridEditor::CountAndSkip(const std::string& text) {
  // Every non-empty notification counts, the swallowed one included.
  if (!text.empty()) ++typedCount_;
  if (skipEditCount_ <= 0) return false;
  --skipEditCount_;
  return true;
}

void GridEditor::CharEdit(GridId grid, const std::string& text) {
  const GridCell cell = Cursor(grid);
  // The swallowed notification, an empty text and a NUL are all ignored.
  if (CountAndSkip(text) || text.empty() || typedCount_ <= 0 || text[0] == '\0') return;
  const std::uint8_t ch = static_cast<std::uint8_t>(text[0]);
  // A 16-bit character column is first mapped into the word's byte order.
  const int column = grid == GridId::Ascii8 ? cell.column : AsciiColumnOffset(cell.column);
  if (PokeByte(column, cell.row, ch)) modified_ = 1;
  SyncTwinCell(grid, cell);
  SyncGridCursor(grid, cell);
  MoveOn(grid);
}

void GridEditor::AddressEdit(GridId grid, const std::string& text) {
  const GridCell cell = Cursor(grid);
  if (CountAndSkip(text) || text.empty() || typedCount_ <= 0 || text[0] == '\0' ||
      text[0] == ' ')
    return;
  std::string& stored = Cell(grid, cell.column, cell.row);
  // A non-hex digit is stored as '0'.
  if (!IsHexDigit(text[0])) stored[0] = '0';
  // The 8-bit grid shows the digit raised; the 16-bit grid keeps it as typed.
  else if (grid == GridId::Address8) stored[0] = Upper(stored[0]);

  // The address is read from the whole row after this digit. RefreshGrids then rewrites the
  // address cells from the view, so digits the view cannot reach are replaced.
  const std::int64_t address = ReadAddressCells(grid, cell.row);
  view_.JumpToAddress(address, buffer_.BufSize());
  RefreshGrids();
  MoveOn(grid);
}

}  // namespace buffer
