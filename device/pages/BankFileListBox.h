#pragma once
#include "ui/widgets/ListBoxBall.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A bank page's file list: the folder's names in the order given, the "<New file>" row first in a
// list that copies into a new file, and one "<No files found>" row when there is nothing else.
class BankFileListBox : public ListBoxBall {
public:
    static constexpr int32_t ROW_HEIGHT = 34;

    BankFileListBox() { m_rowHeight = ROW_HEIGHT; }
    void SetFiles(const std::vector<std::string>& names, bool newFileRow);
    // Null for the "<New file>" and "<No files found>" rows.
    const std::string* GetFile(int row) const;
    const std::string* GetSelectedFile() const { return GetFile(m_selected); }
    bool IsNewFileRow(int row) const { return m_newFileRow && row == 0; }
    std::string GetItemText(int32_t row) override;
    // A file row shows its name less this suffix when it ends in it (none: less its extension).
    void SetShownSuffix(const std::string& suffix) { m_shownSuffix = suffix; }

    // `name` without its suffix (the text from the last '.' on; a name starting with its only
    // '.' keeps it), as a file row shows it.
    static std::string StripSuffix(std::string_view name);
    // The height of the whole rows that fit in `height`.
    static int32_t WholeRows(int32_t height);

private:
    std::vector<std::string> m_names;
    bool m_newFileRow = false;
    std::string m_shownSuffix;
};
