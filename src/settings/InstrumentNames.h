#pragma once

#include <array>
#include <string_view>

namespace rollavox {

// The 128 General MIDI programs as the instrument list shows them; the position is the program
// number sent.
inline constexpr std::array<std::string_view, 128> kInstrumentNames = {
    "GrandPno", "BritePno", "E.Grand",  "HnkyTonk", "E.Piano1", "E.Piano2", "Harpsi.",  "Clavi.",
    "Celesta",  "Glocken",  "MusicBox", "Vibes",    "Marimba",  "Xylophon", "TubulBel", "Dulcimer",
    "DrawOrgn", "PercOrgn", "RockOrgn", "ChrchOrg", "ReedOrgn", "Acordion", "Harmnica", "TangoAcd",
    "NylonGtr", "SteelGtr", "Jazz Gtr", "CleanGtr", "Mute.Gtr", "Ovrdrive", "Dist.Gtr", "GtrHarmo",
    "Aco.Bass", "FngrBass", "PickBass", "Fretless", "SlapBas1", "SlapBas2", "SynBass1", "SynBass2",
    "Violin",   "Viola",    "Cello",    "Contrabs", "Trem.Str", "Pizz.Str", "Harp",     "Timpani",
    "Strings1", "Strings2", "Syn.Str1", "Syn.Str2", "ChoirAah", "VoiceOoh", "SynVoice", "Orch.Hit",
    "Trumpet",  "Trombone", "Tuba",     "Mute.Trp", "Fr.Horn",  "BrasSect", "SynBras1", "SynBras2",
    "SprnoSax", "Alto Sax", "TenorSax", "Bari.Sax", "Oboe",     "Eng.Horn", "Bassoon",  "Clarinet",
    "Piccolo",  "Flute",    "Recorder", "PanFlute", "Bottle",   "Shakhchi", "Whistle",  "Ocarina",
    "SquareLd", "Saw.Lead", "CaliopLd", "Chiff Ld", "CharanLd", "Voice Ld", "Fifth Ld", "Bass &Ld",
    "NewAgePd", "Warm Pad", "PolySyPd", "ChoirPad", "BowedPad", "MetalPad", "Halo Pad", "SweepPad",
    "Rain",     "SoundTrk", "Crystal",  "Atmosphr", "Bright",   "Goblins",  "Echoes",   "Sci-Fi",
    "Sitar",    "Banjo",    "Shamisen", "Koto",     "Kalimba",  "Bagpipe",  "Fiddle",   "Shanai",
    "TnklBell", "Agogo",    "SteelDrm", "WoodBlok", "TaikoDrm", "MelodTom", "Syn.Drum", "RevCymbl",
    "FretNoiz", "BrthNoiz", "Seashore", "Tweet",    "Telphone", "Helicptr", "Applause", "Gunshot",
};

}  // namespace rollavox
