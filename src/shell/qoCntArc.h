#pragma once
// The archive integrity check: repeated internal codes of the master-data archives are given new
// ones, and the keys, headers and line chains of the document files of every kind are checked over
// a range of years. Findings go to the archive error list "ErrArch.txt", shown at the end.

// From the menu the window always opens (on a client station of a networked installation, never:
// the check belongs to the server). At start-up (daMenu false) only in network use, when the
// periodic check is on and its days have passed since the last check. The caller's document
// context is the same afterwards.
void ControllaIntegritaArchivi(bool daMenu);
