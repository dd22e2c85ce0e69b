#pragma once

namespace kelvora {

// The shared search procedures of the database, which nearly every window calls through its
// pickers, each with one body:
//   D_UgyfelTallozo_csoport(@JogSzint, @CsakSajatAdat, @Nev, @SajatUkKod)   client search
//   D_UgyfelTallozo_Bank(@JogSzint, @CsakSajatAdat, @Szoveg)                 bank client search
//   D_Kotvenyszamok(@Mod, @CsakSajatAdat, @KeresesiMod, @Szoveg, @MaxSor, @Shift,
//                   @FelhasznaloKod, @SajatUkKod)                            policy-number search
// Their matching rules are written at the top of each body.
void registerPickerProcedures();

// The most rows a client search gives.
inline constexpr int kUgyfelKeresesMaxSor = 200;
// The most rows a policy-number search gives when the caller passes 0 as @MaxSor.
inline constexpr int kKotvenyKeresesMaxSor = 500;
// The most contracts that Ctrl+Enter on an empty text lists (the user's latest records).
inline constexpr int kLegutobbiSzerzodesek = 20;

// The search kinds of D_Kotvenyszamok: the positions of the windows' "Melyik adatra keressen:" list.
enum KotvenyKeresesiMod {
    KeresKotvenyszam = 0,         // "Kötvényszám/Hitelügyletszám"
    KeresRendszam = 1,            // "Rendszám"
    KeresLizingAzonosito = 2,     // "Lízingazonosító"
    KeresAjanlatszam = 3,         // "Ajánlatszám"
    KeresUgyfel = 4,              // "Ügyfél"
    KeresElsodijasCsekk = 5,      // "Elsődíjas csekk száma" / "Fájlazonosító"
    KeresSzerzodesAzonosito = 6,  // "Szerződés azonosító"
    KeresNyugtaszam = 7,          // "Nyugtaszám"
    KeresAlvazszam = 8,           // "Alvázszám"
    KeresTarifaszam = 9           // "Tarifaszám"
};

}  // namespace kelvora
