#include "archive/qoglDataReg.h"

#include "archive/qoTestDoc.h"
#include "common/qolibDate.h"

void LeggiDataRegistrazione(const RecTestataDoc& t, int& giorno, int& mese, int& anno) {
  // Only day and month are checked: the year of a header from before the field was added is 0 as
  // well, and the day and month tell such a header apart.
  const int a = t.AnnoRegistrazione > 0 ? t.AnnoRegistrazione : t.AnnoDoc;
  const bool valida = t.MeseRegistrazione >= 1 && t.MeseRegistrazione <= 12 && t.GiornoRegistrazione >= 1 &&
                      t.GiornoRegistrazione <= GiorniMese(t.MeseRegistrazione, a);
  if (valida) {
    giorno = t.GiornoRegistrazione;
    mese = t.MeseRegistrazione;
    anno = a;
  } else {
    giorno = t.GiornoDoc;
    mese = t.MeseDoc;
    anno = t.AnnoDoc;
  }
}

void LeggiDataRegistrazione(int& giorno, int& mese, int& anno) { LeggiDataRegistrazione(TestataDoc, giorno, mese, anno); }
