#pragma once
// The bank's side of a RiBa file: the CBI interbank layout read as a bank's acceptance check reads
// it, written from the published layout and nothing of the program's own writer.
#include <string>
#include <vector>

namespace qortest {

// Every fault the check finds in the file's bytes (empty: the bank takes it). Records of 120
// printable ASCII characters each with CR LF; IB, then 14 20 30 40 50 51 70 per receipt, then EF;
// progressive numbers 1..n; numeric fields digits only; dates real; the debtor's and creditor's tax
// codes with their check character; the assuming bank equal to the receiving bank; EF's counts
// and total equal to what the records hold.
std::vector<std::string> VerificaFileCbiRiBa(const std::string& byte);

// Columns da..a (from 1) of a record.
std::string ColonneCbi(const std::string& record, int da, int a);

}  // namespace qortest
