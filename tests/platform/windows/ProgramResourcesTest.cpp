// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgramInfo.h"
#include "WideText.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace fourmend {
namespace {

struct TProgram {
    std::string Path;
    std::string InternalName;
    std::string OriginalFilename;
    bool Window;
};

const TProgram Programs[] = {
    {FOURMEND_WINDOW_PATH, "Fourmend", "fourmend.exe", true},
    {FOURMEND_CLI_PATH, "fourmend-cli", "fourmend-cli.exe", false},
};

// A string of the program's version information, in US English and UTF-16.
std::string VersionString(const std::vector<char>& information, const std::string& name) {
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + *WideFromUtf8(name);
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(information.data(), key.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return Utf8FromWide(std::wstring(static_cast<const wchar_t*>(value), length - 1));
}

// The fixed part of the version information for a version "A.B.C.D": A and B in the more
// significant word, C and D in the other.
std::pair<DWORD, DWORD> VersionWords(const std::string& version) {
    unsigned parts[4] = {};
    std::sscanf(version.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    return {(parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]};
}

// The resource as bytes, or nothing when the program has none of that name and type.
std::string Resource(HMODULE module, const wchar_t* name, const wchar_t* type) {
    const HRSRC found = ::FindResourceW(module, name, type);
    if (found == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    return std::string(bytes, ::SizeofResource(module, found));
}

TEST(ProgramResourcesTest, EachProgramCarriesVersionIconAndManifest) {
    for (const auto& program : Programs) {
        SCOPED_TRACE(program.Path);
        const std::wstring path = *WideFromUtf8(program.Path);
        const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), nullptr);
        ASSERT_GT(size, 0u);
        std::vector<char> information(size);
        ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, information.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(
            ::VerQueryValueW(information.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        const auto [mostSignificant, leastSignificant] = VersionWords(ProgramVersion);
        EXPECT_EQ(fixed->dwFileVersionMS, mostSignificant);
        EXPECT_EQ(fixed->dwFileVersionLS, leastSignificant);
        EXPECT_EQ(fixed->dwProductVersionMS, mostSignificant);
        EXPECT_EQ(fixed->dwProductVersionLS, leastSignificant);
        EXPECT_EQ(VersionString(information, "FileVersion"), ProgramVersion);
        EXPECT_EQ(VersionString(information, "ProductVersion"), ProgramVersion);
        EXPECT_EQ(VersionString(information, "FileDescription"),
                  "Makes video format of DivXMPG4 (DivX-Low/DIV3) files ('directly captured' and "
                  "'new compressed') compatible so that they can be joined ('appended') by "
                  "VirtualDub.");
        EXPECT_EQ(VersionString(information, "InternalName"), program.InternalName);
        EXPECT_EQ(VersionString(information, "OriginalFilename"), program.OriginalFilename);
        EXPECT_EQ(VersionString(information, "ProductName"), "Fourmend");
        EXPECT_EQ(VersionString(information, "CompanyName"), "The Fourmend authors");
        EXPECT_NE(VersionString(information, "LegalCopyright").find("The Fourmend authors"),
                  std::string::npos);

        const HMODULE module = ::LoadLibraryExW(
            path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr);
        const HICON icon = static_cast<HICON>(
            ::LoadImageW(module, L"MAINICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
        EXPECT_NE(icon, nullptr);
        const std::string manifest = Resource(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
        EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                                "WindowsSettings\">true</longPathAware>"),
                  std::string::npos);
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
        EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls") != std::string::npos,
                  program.Window);
        EXPECT_EQ(manifest.find(">PerMonitorV2, PerMonitor<") != std::string::npos, program.Window);
        ::DestroyIcon(icon);

        // Every size Explorer and the title bar ask for (96 for large icons at 200%), in 32-bit
        // colour; the largest as PNG.
        const std::string group = Resource(module, L"MAINICON", RT_GROUP_ICON);
        ASSERT_GE(group.size(), 6u);
        std::vector<int> sides;
        for (std::size_t at = 6; at + 14 <= group.size(); at += 14) {
            const auto byte = [&](std::size_t i) {
                return static_cast<unsigned char>(group[at + i]);
            };
            const int side = byte(0) == 0 ? 256 : byte(0);
            const int bits = byte(6) | byte(7) << 8;
            const int id = byte(12) | byte(13) << 8;
            sides.push_back(side);
            const std::string image = Resource(module, MAKEINTRESOURCEW(id), RT_ICON);
            if (side == 256) {
                EXPECT_EQ(image.substr(1, 3), "PNG");
            } else {
                EXPECT_EQ(bits, 32) << side;
            }
        }
        EXPECT_EQ(sides, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 96, 256}));
        ::FreeLibrary(module);

        // The Windows version the program's calls need, in its header: Vista.
        const std::vector<char> bytes = [&] {
            std::vector<char> read(4096);
            const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, 0, nullptr);
            DWORD got = 0;
            ::ReadFile(file, read.data(), static_cast<DWORD>(read.size()), &got, nullptr);
            ::CloseHandle(file);
            return read;
        }();
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(bytes.data() + dos->e_lfanew);
        EXPECT_EQ(nt->OptionalHeader.MajorSubsystemVersion, 6);
        EXPECT_EQ(nt->OptionalHeader.MinorSubsystemVersion, 0);
        EXPECT_EQ(nt->OptionalHeader.MajorOperatingSystemVersion, 6);
    }
}

} // namespace
} // namespace fourmend
