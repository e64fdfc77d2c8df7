// The name page's folder, path, load and description rewrite.
#include "query/wizard/CQueryNameRules.h"

#include <algorithm>

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_Path.h"
#include "query/CQueryFile.h"
#include "query/wizard/QueryWizardKeys.h"

namespace {

// Turns backslashes into slashes, so that FolderOf and FileNameOf need to look for one separator
// only.
std::string WithSlashes(std::string_view text) {
    std::string path(text);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Lets a folder and a name be joined by plain appending. An empty folder becomes "/".
std::string EndingInSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The folder part of a name, up to and including its last separator; empty when it has none.
std::string FolderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A name that ends in a separator, such as "sub/", gives an empty file name, which HasFileName
// then refuses.
std::string FileNameOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// The query's default folder comes first and the process's current directory stands in for it. The
// result ends in a slash.
std::string CQueryNameRules::DefaultFolder() const {
    std::string folder = WithSlashes(query_keys::Text(m_query, CQueryFile::kDefaultDir));
    if (folder.empty()) folder = CZEB_Path::GetCurrentDir().GetString();
    return EndingInSlash(folder);
}

std::string CQueryNameRules::CurrentDirectory(std::string_view name) const {
    const std::string folder = FolderOf(WithSlashes(name));
    // A rooted folder stands alone. With the default folder "/q/", the name "sub\a" gives
    // "/q/sub/" and "a" gives "/q/".
    if (!folder.empty() && folder.front() == '/') return folder;
    // A relative folder lies under the default folder, as a name without one does.
    return DefaultFolder() + folder;
}

bool CQueryNameRules::HasFileName(std::string_view name) {
    return !FileNameOf(WithSlashes(name)).empty();
}

// Gives an empty path when there is no file name, which ApplyName reports as NoName.
std::string CQueryNameRules::QueryPath(std::string_view name) const {
    if (!HasFileName(name)) return {};
    CZEB_Path file(FileNameOf(WithSlashes(name)).c_str());
    file.SetExt("QRY");
    const std::string path = CurrentDirectory(name) + file.GetString();
    CZEB_FileInfo info;
    // A file with exactly this spelling wins. Otherwise one that differs only in case is taken,
    // and failing that the path is returned as built, for a query still to be written.
    if (CZEB_FileSystem::Current().PathInfo(path, true, info) == 0) return path;
    const std::string found = FindFileCaseInsensitive(path);
    return found.empty() ? path : found;
}

CQueryNameRules::Applied CQueryNameRules::ApplyName(std::string_view name) {
    const std::string path = QueryPath(name);
    if (path.empty()) return Applied::NoName;
    // The full path is stored before the file is looked for, so a new query has it too.
    query_keys::SetText(m_query, CQueryFile::kName, path);
    CZEB_FileInfo info;
    if (CZEB_FileSystem::Current().PathInfo(path, true, info) != 0) return Applied::New;
    // The loaded query is not read again, since that would replace what the user has changed on
    // the later pages.
    if (path == m_loadedPath) return Applied::Kept;
    if (!m_query.Read(CZEB_String(path.c_str()))) return Applied::LoadFailed;
    m_loadedPath = path;
    m_storedDescription = query_keys::Text(m_query, CQueryFile::kDescription);
    // Set again after the read, so that the query is known by the path it came from, whatever name
    // the file holds.
    query_keys::SetText(m_query, CQueryFile::kName, path);
    return Applied::Loaded;
}

// Accepts the name page. The typed description wins over the one in a file that is loaded on the
// way.
CQueryNameRules::NextResult CQueryNameRules::Next(std::string_view name, std::string_view description) {
    const std::string typed(description);
    query_keys::SetText(m_query, CQueryFile::kName, std::string(name));
    query_keys::SetText(m_query, CQueryFile::kDescription, typed);
    if (ApplyName(name) == Applied::LoadFailed) return NextResult::LoadFailed;
    // ApplyName may just have loaded a file with its own description, so the typed one is put
    // back.
    query_keys::SetText(m_query, CQueryFile::kDescription, typed);
    const std::string path = query_keys::Text(m_query, CQueryFile::kName);
    // Only a query that came from a file and whose description has changed is written here. A new
    // query goes on without being saved.
    if (m_loadedPath.empty() || path != m_loadedPath || typed == m_storedDescription) return NextResult::Go;
    if (!m_query.Write(CZEB_String(path.c_str()))) return NextResult::SaveFailed;
    m_storedDescription = typed;
    return NextResult::Go;
}
