#ifndef VELDRIX_FRAME_VERSION_H_
#define VELDRIX_FRAME_VERSION_H_

/// The program's name and version, as the banner shows them.
constexpr char kProgramTitle[] = "Arbelon";
constexpr char kProgramVersion[] = "V1.00";

#endif  // VELDRIX_FRAME_VERSION_H_
