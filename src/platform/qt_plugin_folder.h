#pragma once
// Where Qt looks for its platform plugin. netinstall puts every file of the package into
// the root folder beside the programs, while Qt looks for the platform plugin in a
// platforms folder beside the program: where there is none, it is told to look in the
// program's own folder. Call before the application object is made; nothing happens on
// Linux, or when the user named a folder of their own.
namespace velqor {

void UseProgramFolderForPlatformPlugin();

}  // namespace velqor
