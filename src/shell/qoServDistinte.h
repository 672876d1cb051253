#pragma once
// The bill of materials editor given to the document lines.
void RegistraServiziDistinte();
