#include <support/ImportPatch.h>

#include <windows.h>

// After windows.h, which it needs.
#include <tlhelp32.h>

namespace MarrowTest {

namespace {

int replaceInModule(const unsigned char *base, const void *original, const void *replacement)
{
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return 0;
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return 0;
    const IMAGE_DATA_DIRECTORY &imports
        = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return 0;
    int replaced = 0;
    for (auto *descriptor
         = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        // The bound addresses, one entry per imported function.
        for (auto *thunk = reinterpret_cast<IMAGE_THUNK_DATA *>(const_cast<unsigned char *>(base)
                                                                + descriptor->FirstThunk);
             thunk->u1.Function != 0; ++thunk) {
            if (reinterpret_cast<const void *>(thunk->u1.Function) != original)
                continue;
            DWORD protection = 0;
            if (!VirtualProtect(&thunk->u1.Function, sizeof(thunk->u1.Function), PAGE_READWRITE,
                                &protection))
                continue;
            thunk->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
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
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    int replaced = 0;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry))
        replaced += replaceInModule(entry.modBaseAddr, original, replacement);
    CloseHandle(snapshot);
    return replaced;
}

AnyFunction exportedFunction(const wchar_t *module, const char *name)
{
    const HMODULE handle = GetModuleHandleW(module);
    return handle ? reinterpret_cast<AnyFunction>(GetProcAddress(handle, name)) : nullptr;
}

} // namespace MarrowTest
