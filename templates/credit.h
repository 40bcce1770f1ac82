#ifndef VELDRIX_TEMPLATES_CREDIT_H_
#define VELDRIX_TEMPLATES_CREDIT_H_

/// The text framed at the end of every file list. Peers read the lists, so
/// it stays as it is whatever the banner says.
constexpr char kCreditText[] = "Compiled by Arbelon V1.00";

#endif  // VELDRIX_TEMPLATES_CREDIT_H_
