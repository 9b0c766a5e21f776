#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <unistd.h>

namespace testpaths {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "helm-test-XXXXXX").string();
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
