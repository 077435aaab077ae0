// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <support/ImportPatch.h>

#include <cstring>

#include <windows.h>

// After windows.h, which it needs.
#include <tlhelp32.h>

namespace MarrowTest {

namespace {

// Redirects calls between loaded modules by rewriting the function addresses in their import
// tables. One path looks up a function by name in the program's own table and reports its bound
// address and module; the other walks the modules of the process and overwrites each entry that
// holds a given address. Both start from the import descriptors found through a module's headers.
// Look up an original before replacing it, since afterwards the program's entry holds the
// replacement.
const IMAGE_IMPORT_DESCRIPTOR *importDescriptors(const unsigned char *base)
{
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return nullptr;
    const IMAGE_DATA_DIRECTORY &imports
        = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module may import nothing; callers treat null as an empty table.
    if (imports.VirtualAddress == 0)
        return nullptr;
    return reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
}

int replaceInModule(const unsigned char *base, const void *original, const void *replacement)
{
    const IMAGE_IMPORT_DESCRIPTOR *descriptor = importDescriptors(base);
    if (!descriptor)
        return 0;
    int replaced = 0;
    // The table carries no length: a descriptor with a zero Name ends it, as a zero Function ends
    // each address list.
    for (; descriptor->Name != 0; ++descriptor) {
        // The bound addresses, one entry per imported function.
        for (auto *thunk = reinterpret_cast<IMAGE_THUNK_DATA *>(const_cast<unsigned char *>(base)
                                                                + descriptor->FirstThunk);
             thunk->u1.Function != 0; ++thunk) {
            // Matching by address finds the function whichever DLL name the module imports it
            // under.
            if (reinterpret_cast<const void *>(thunk->u1.Function) != original)
                continue;
            DWORD protection = 0;
            // Import tables may be mapped read-only, and writing without this would crash. An
            // entry that cannot be unlocked stays as it was and is not counted.
            if (!VirtualProtect(&thunk->u1.Function, sizeof(thunk->u1.Function), PAGE_READWRITE,
                                &protection))
                continue;
            thunk->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            // Puts the old protection back. The call fails without a place to store the protection
            // it replaces, so the variable serves for both.
            VirtualProtect(&thunk->u1.Function, sizeof(thunk->u1.Function), protection,
                           &protection);
            ++replaced;
        }
    }
    return replaced;
}

} // namespace

int replaceImports(const void *original, const void *replacement)
{
    if (!original)
        return 0;
    // Lists the modules loaded at this moment; one loaded later keeps its original imports.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    int replaced = 0;
    MODULEENTRY32W entry{};
    // Module32FirstW fails if the size is not set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry))
        replaced += replaceInModule(entry.modBaseAddr, original, replacement);
    CloseHandle(snapshot);
    return replaced;
}

const void *exportedFunction(const wchar_t *module, const char *name)
{
    // GetModuleHandleW does not load anything, so a module that is not in the process yet gives
    // null here.
    return exportedFunction(GetModuleHandleW(module), name);
}

const void *exportedFunction(const void *module, const char *name)
{
    const auto handle = static_cast<HMODULE>(const_cast<void *>(module));
    return handle ? reinterpret_cast<const void *>(GetProcAddress(handle, name)) : nullptr;
}

Import programImport(const char *name)
{
    const auto *base = reinterpret_cast<const unsigned char *>(GetModuleHandleW(nullptr));
    const IMAGE_IMPORT_DESCRIPTOR *descriptor = importDescriptors(base);
    for (; descriptor && descriptor->Name != 0; ++descriptor) {
        if (descriptor->OriginalFirstThunk == 0)
            continue; // no names kept
        // The names and the bound addresses, entry by entry.
        const auto *names
            = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + descriptor->OriginalFirstThunk);
        const auto *bound
            = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + descriptor->FirstThunk);
        // The two lists run in parallel: the loader writes the address for the third name into the
        // third bound entry, so both pointers must advance together, also past skipped entries.
        for (; names->u1.AddressOfData != 0; ++names, ++bound) {
            // An import by ordinal has no name to compare, and its value must not be read as an
            // offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto *byName
                = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), name) != 0)
                continue;
            Import import;
            import.address = reinterpret_cast<const void *>(bound->u1.Function);
            // The module the bound address lies in, not the one named: UCRT's imports name
            // api-ms-win-crt-* DLLs, which forward to ucrtbase.dll.
            HMODULE module = nullptr;
            // The flag leaves the module's reference count alone, so there is no handle to
            // release. If the address lies in no module, import.module is not assigned here.
            if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                                       | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCWSTR>(import.address), &module))
                import.module = module;
            return import;
        }
    }
    return {};
}

} // namespace MarrowTest
