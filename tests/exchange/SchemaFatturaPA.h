#pragma once
// Validation of the e-invoices the tests write against the published FatturaPA 1.2 schema, as
// scripts/setup installs it. A missing schema fails the test that asks for it; it never skips.
#include <string>
#include <vector>

namespace qortest {

// The schema file scripts/setup installs.
std::string PercorsoSchemaFatturaPA();

// The errors libxml2 finds in the XML text against the schema; empty when it is valid. A schema
// that cannot be read gives one error saying so.
std::vector<std::string> ValidaFatturaPA(const std::string& xml);

}  // namespace qortest
