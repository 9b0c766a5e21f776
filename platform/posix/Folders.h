#pragma once
#include <string>
#include <vector>

// The user's folders after the XDG base-directory and user-directory rules, the controller's fixed
// root, and the few folder and file operations the program needs. Paths use "/"; the folders
// answered here do not end in "/". Relative values of the XDG variables are ignored, as the rules say.
class Folders {
public:
    enum Kind { APP_DATA, DOCUMENTS };

    static constexpr const char* DEFAULT_CONTROLLER_ROOT = "/opt/helm";

    // APP_DATA: $XDG_DATA_HOME, else ~/.local/share, created (mode 0700) when missing.
    // DOCUMENTS: XDG_DOCUMENTS_DIR of the user-dirs file, else ~/Documents, when it is a folder.
    // False when there is none.
    static bool GetSpecialFolderPath(Kind kind, std::string& path);
    // $HELM_ROOT when it is an absolute path, else DEFAULT_CONTROLLER_ROOT.
    static std::string ControllerRoot();
    static bool GetCurrentFolder(std::string& path);

    // True when the path is a folder afterwards (made now or already there).
    static bool CreateFolder(const std::string& path);
    static bool IsFolder(const std::string& path);
    static bool DeleteFile(const std::string& path);
    // Creates the empty file only when nothing of that name exists (not even a dangling link):
    // CREATED, TAKEN, or FAILED when it cannot be made for another reason.
    enum class NewFile { CREATED, TAKEN, FAILED };
    static NewFile CreateNewFile(const std::string& path);
    // The regular files in `folder` whose names match `pattern` ('*' and '?', any letter case),
    // sorted; false when the folder cannot be read.
    static bool ListFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& names);

    // The documents folder a user-dirs file names ("XDG_DOCUMENTS_DIR=..."), with "$HOME" replaced
    // by `home`; false when the contents name none. Exposed for tests and the fuzz target.
    static bool ParseDocumentsDir(const std::string& contents, const std::string& home, std::string& path);

    static constexpr size_t MAX_USER_DIRS_FILE = 64 * 1024;
};
