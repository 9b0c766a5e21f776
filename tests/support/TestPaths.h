#pragma once
#include <filesystem>
#include <string>

// Paths the tests need: the source tree (simulators, fixtures) and a fresh temporary folder.
namespace testpaths {

// Defined in one source, so the tests' own objects do not depend on where the tree is checked out.
std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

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
