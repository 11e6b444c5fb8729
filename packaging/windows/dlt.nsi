; The Windows installer of the dynamic learning test KT_VELO7, made by scripts/build-windows.sh:
;   makensis -DVERSION=1.21 -DDIST=<folder of the programs> -DOUTFILE=<installer> dlt.nsi
; It installs the programs under Program Files, makes the Start-menu entries, makes C:\TEST
; with the demo configuration and the rules that let students only append to the results,
; registers the uninstaller, and runs silently with /S for a lab-wide roll-out.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"

!define PRODUCT "Динамичен обучаващ тест"
!define TESTCODE "KT_VELO7"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\dlt-kt-velo7"
!define TEACHERS "dlt-teachers"

Name "${PRODUCT} ${TESTCODE}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTKEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${DIST}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Bulgarian"

Var TestDir

; The 64-bit registry, and the Start menu of all users: a lab's students each log on.
Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

; Runs icacls (or net) with its arguments and writes the command and its exit code to the log of
; the folder's rules, which the roll-out checks and the uninstaller keeps out of its way.
!macro Rule command arguments
    nsExec::ExecToStack '"$SYSDIR\${command}" ${arguments}'
    Pop $0
    Pop $1
    FileWrite $9 `${command} ${arguments} => $0$\r$\n`
!macroend

Section "${PRODUCT}" SecMain
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${DIST}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; \TEST of the system's drive, with the demo configuration unless one is there already.
    StrCpy $TestDir "$WINDIR" 2
    StrCpy $TestDir "$TestDir\TEST"
    CreateDirectory "$TestDir"
    SetOverwrite off
    SetOutPath "$TestDir"
    File "${DIST}\${TESTCODE}.CFG"
    SetOverwrite on

    ; The folder's rules: the teachers (the group dlt-teachers, and Administrators) have full
    ; control; students (Users) may list the folder, read the configuration, create files,
    ; append to the results and write the run marker, but not overwrite, truncate, delete,
    ; rename or read the results, nor change a file's rules (OWNER RIGHTS holds the creator to
    ; the same rights). Nothing is inherited from the drive's root, which lets Users change
    ; what they create.
    FileOpen $9 "$INSTDIR\test-folder-rules.log" w
    !insertmacro Rule "net.exe" 'localgroup ${TEACHERS} /add /comment:"Teachers of the dynamic learning test"'
    !insertmacro Rule "icacls.exe" '"$TestDir" /inheritance:r'
    !insertmacro Rule "icacls.exe" '"$TestDir" /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F ${TEACHERS}:(OI)(CI)F'
    !insertmacro Rule "icacls.exe" '"$TestDir" /grant:r *S-1-5-32-545:(RX,WD)'
    !insertmacro Rule "icacls.exe" '"$TestDir" /grant:r *S-1-5-32-545:(OI)(IO)(AD,RA,REA,S)'
    !insertmacro Rule "icacls.exe" '"$TestDir" /grant:r *S-1-3-4:(OI)(IO)(AD,RA,REA,S)'
    !insertmacro Rule "icacls.exe" '"$TestDir\${TESTCODE}.CFG" /grant:r *S-1-5-32-545:(R)'
    ; The run marker: made here, so that a student's run may empty and write it.
    FileOpen $8 "$TestDir\${TESTCODE}.0AS" a
    FileClose $8
    !insertmacro Rule "icacls.exe" '"$TestDir\${TESTCODE}.0AS" /grant:r *S-1-5-32-545:(R,W) *S-1-3-4:(R,W)'
    FileClose $9

    ; The Start menu: the test starts in \TEST, as the program requires.
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    SetOutPath "$TestDir"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Тест ${TESTCODE}.lnk" "$INSTDIR\dlt.exe"
    SetOutPath "$INSTDIR"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Настройка на теста.lnk" "$INSTDIR\dlt-setup-gui.exe"
    !if /FileExists "${DIST}\dlt-results.exe"
        CreateShortCut "$SMPROGRAMS\${PRODUCT}\Резултати от теста.lnk" "$INSTDIR\dlt-results.exe"
    !endif
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Премахване.lnk" "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "${UNINSTKEY}" "DisplayName" "${PRODUCT} ${TESTCODE}"
    WriteRegStr HKLM "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTKEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTKEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTKEY}" "NoRepair" 1
SectionEnd

; The programs go; C:\TEST stays with its results, which are the school's.
Section "Uninstall"
    RMDir /r "$SMPROGRAMS\${PRODUCT}"
    RMDir /r "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTKEY}"
SectionEnd
