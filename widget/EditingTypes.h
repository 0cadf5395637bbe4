// Places in the widget's document as lines and columns (TKestroEditorWidget, its block
// "Qt's editing idioms"): lines and columns from 1, columns in UTF-16 units, as the
// editor counts them (component/edits/TextPositions.h: lines end at CR LF, CR or LF; a
// character beyond U+FFFF counts two).
#pragma once

namespace KestroQt {

/// A place in the document. Line 0 marks no place (isValid() false): what positionAt
/// gives for an offset the editor cannot hold.
struct TLineColumn {
    int line = 0;
    int column = 0;
    [[nodiscard]] constexpr bool isValid() const noexcept { return line > 0 && column > 0; }
    friend constexpr bool operator==(const TLineColumn&, const TLineColumn&) = default;
};

/// The primary selection: the end where it was started (`anchor`, which stays when the
/// cursor moves with Shift) and the end where the cursor is (`active`). Both are the
/// cursor when nothing is selected.
struct TSelectionRange {
    TLineColumn anchor{1, 1};
    TLineColumn active{1, 1};
    [[nodiscard]] constexpr bool isEmpty() const noexcept { return anchor == active; }
    friend constexpr bool operator==(const TSelectionRange&, const TSelectionRange&) = default;
};

}  // namespace KestroQt
