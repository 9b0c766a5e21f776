#pragma once
#include <filesystem>
#include <string>

// Paths the tests need: the source tree (simulators, fixtures) and a fresh temporary folder.
namespace testpaths {

inline std::filesystem::path SourceDir() { return HELM_SOURCE_DIR; }
inline std::filesystem::path BinaryDir() { return HELM_BINARY_DIR; }

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace testpaths
