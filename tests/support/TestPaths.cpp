/*
 * Answers two directories fixed at build time and ties a temporary folder to an object's life.
 */
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <unistd.h>

namespace testpaths {

std::filesystem::path SourceDir() { return HELM_SOURCE_DIR; }
std::filesystem::path BinaryDir() { return HELM_BINARY_DIR; }

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "helm-test-XXXXXX").string();
    // On failure m_path stays empty, and the destructor then removes nothing.
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

}  // namespace testpaths
