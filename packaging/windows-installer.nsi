; The Windows installer of Limbrig, made by scripts/build-windows.sh --installer with Debian's
; makensis. It installs the files of the Windows folder for the current user (by default, with
; no administrator rights needed) or for everyone, with a Start-menu entry, an entry under the
; installed apps, the .exp file type and an uninstaller that removes what it installed.
;
; Defines given by the script: VERSION, VERSION4 (four numbers), FOLDER (the Windows folder
; whose files are installed), ICON (the program's icon file), LISTS (the folder with install-files.nsh and
; uninstall-files.nsh, the commands for each of those files), SIZE_KB and OUTFILE.
;
; Silent use: Limbrig-VERSION-setup.exe /S [/CurrentUser | /AllUsers] [/D=FOLDER]
;             Uninstall.exe /S [/RemoveSettings]

; A 64-bit installer, as the programs it installs are.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestSupportedOS Win10
ManifestDPIAware true

!define APP "Limbrig"
!define PUBLISHER "The Limbrig authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Limbrig"
!define PROG_ID "Limbrig.ExportedCreature"
!define SETTINGS_KEY "Software\Limbrig"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include nsDialogs.nsh

VIProductVersion "${VERSION4}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Limbrig authors, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\limbrig.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${APP}"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FOLDER}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.SettingsPage un.SettingsPageLeave
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Var RemoveSettings
Var SettingsBox

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ; A folder given with /D= wins over the one of the chosen installation mode.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  !insertmacro MULTIUSER_UNINIT
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RemoveSettings" $1
  ${If} ${Errors}
    StrCpy $RemoveSettings 0
  ${Else}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

Section "${APP}" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  !include "${LISTS}\install-files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\limbrig.exe" "" "$INSTDIR\limbrig.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\limbrig.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "https://github.com/limbrig/limbrig"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  ; Exported creatures open in Limbrig. Another program that already opens .exp files (the
  ; linker's export files share the extension) stays their default; Limbrig is then offered
  ; under Open with.
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}" "" "Exported creature"
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\limbrig.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\limbrig.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.exp\OpenWithProgids" "${PROG_ID}" ""
  ReadRegStr $0 HKCR ".exp" ""
  ${If} $0 == ""
  ${OrIf} $0 == "${PROG_ID}"
    WriteRegStr SHCTX "Software\Classes\.exp" "" "${PROG_ID}"
  ${EndIf}
  WriteRegStr SHCTX "Software\Classes\Applications\limbrig.exe\SupportedTypes" ".exp" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; Asks whether the settings go too; /RemoveSettings answers yes for a silent uninstall.
Function un.SettingsPage
  !insertmacro MUI_HEADER_TEXT "Settings" "Limbrig's own settings"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 36u "Limbrig keeps the last game folder, the save and export folders, the recent folders and the places of its windows for the current user."
  Pop $0
  ${NSD_CreateCheckbox} 0 44u 100% 12u "&Remove these settings as well"
  Pop $SettingsBox
  ${If} $RemoveSettings == 1
    ${NSD_Check} $SettingsBox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function un.SettingsPageLeave
  ${NSD_GetState} $SettingsBox $RemoveSettings
  ${If} $RemoveSettings == ${BST_CHECKED}
    StrCpy $RemoveSettings 1
  ${Else}
    StrCpy $RemoveSettings 0
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${LISTS}\uninstall-files.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ReadRegStr $0 SHCTX "Software\Classes\.exp" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue SHCTX "Software\Classes\.exp" ""
  ${EndIf}
  DeleteRegValue SHCTX "Software\Classes\.exp\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.exp\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.exp"
  DeleteRegKey SHCTX "Software\Classes\${PROG_ID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\limbrig.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ${If} $RemoveSettings == 1
    DeleteRegKey HKCU "${SETTINGS_KEY}"
  ${EndIf}
SectionEnd
