#pragma once
// The entry functions of the fuzz targets: each feeds arbitrary bytes through
// one reader of outside input the way the program reads it. The libFuzzer
// drivers call them, and so does the replay test of the regular build, which
// runs every saved input again so that each fault found stays fixed.
//
// Every entry lets the errors that the readers raise for bad input pass
// quietly; only crashes, undefined behaviour, leaks and runaway memory count.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace FuzzEntries {

// Once per process: an offscreen application and a private data folder.
void Prepare();

// Readers below the component layer (library plv_fuzz_basic).
void OptionsEntry(const uint8_t* data, size_t size);   // the options file: JSON, XML, and an older version's
void IniEntry(const uint8_t* data, size_t size);       // ini and properties files
void PathDataEntry(const uint8_t* data, size_t size);  // SVG path data
void UrlDecodeEntry(const uint8_t* data, size_t size); // URL decoding of the program and the service
void ServiceEntry(const uint8_t* data, size_t size);   // the service's request fields

// Archives, projects, pages and components (library plv_fuzz_documents).
void ZipEntry(const uint8_t* data, size_t size);       // the zip container, reading and replacing
void ProjectEntry(const uint8_t* data, size_t size);   // a project archive opened, its pages built and painted, saved; also through the project manager
void PageEntry(const uint8_t* data, size_t size);      // a page's XML loaded into components, painted and written back
void ClipboardEntry(const uint8_t* data, size_t size); // a pasted component sheet, painted
void MarkupEntry(const uint8_t* data, size_t size);    // text markup of text components

// What services send and accounts share (library plv_fuzz_documents).
void ReplyEntry(const uint8_t* data, size_t size);       // a service's JSON reply, every value read; notices, cloud lists
void UpdateEntry(const uint8_t* data, size_t size);      // the update offer
void TeamListEntry(const uint8_t* data, size_t size);    // team project, member and revision lists; project file names
void TeamSyncEntry(const uint8_t* data, size_t size);    // a team sync check's lists, merged both ways
void TemplatesEntry(const uint8_t* data, size_t size);   // the template catalogue, merged into the local one twice
void LibraryEntry(const uint8_t* data, size_t size);     // a ".vkl" imported, its components taken out, exported again
void LibrarySyncEntry(const uint8_t* data, size_t size); // a library sync's new index, NUL, its patch archive
void CloudMergeEntry(const uint8_t* data, size_t size);  // a cloud pull's entry lists, NUL, its patch, merged into a project
void TeamArchiveEntry(const uint8_t* data, size_t size); // a team service's index, NUL, a merge's archive, applied to a team project

using TEntry = void (*)(const uint8_t* data, size_t size);

struct TTarget {
    const char* Name; // also the folder of its saved inputs
    TEntry Run;
};

// Every target, for the replay test.
const std::vector<TTarget>& Targets();

} // namespace FuzzEntries
