#ifndef VELDRIX_TEMPLATES_CREDIT_H_
#define VELDRIX_TEMPLATES_CREDIT_H_

/// The program's name and version, shown in the banner and the credit box.
constexpr char kProgramTitle[] = "Arbelon";
constexpr char kProgramVersion[] = "V1.00";

/// The text framed at the end of every file list.
constexpr char kCreditText[] = "Compiled by Arbelon V1.00";

#endif  // VELDRIX_TEMPLATES_CREDIT_H_
