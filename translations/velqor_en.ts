<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>velqor::Form1</name>
    <message>
        <source>Velquor    -  2 canali EEG   V. 3.6    2015</source>
        <translation>Velquor    -  2-channel EEG   V. 3.6    2015</translation>
    </message>
    <message>
        <source>Analisi   EEG</source>
        <translation>EEG Analysis</translation>
    </message>
    <message>
        <source>Neuro Feedback</source>
        <translation>Neurofeedback</translation>
    </message>
    <message>
        <source> Lunga  Registrazione EEG  </source>
        <translation> Long EEG Recording </translation>
    </message>
    <message>
        <source>Test porta seriale</source>
        <translation>Serial port test</translation>
    </message>
    <message>
        <source>Manuali strumento</source>
        <translation>Instrument manuals</translation>
    </message>
    <message>
        <source>Immagini</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>END</source>
        <translation>END</translation>
    </message>
    <message>
        <source>Percorso allievo</source>
        <translation>Trainee&apos;s course</translation>
    </message>
    <message>
        <source>Registrazione,  display, analisi   e lettura dati  elettroencefalografici</source>
        <translation>Recording, display, analysis and review of EEG data</translation>
    </message>
    <message>
        <source>Programma di Neuro Feedback                 delle  Onde EEG</source>
        <translation>Neurofeedback training on the EEG waves</translation>
    </message>
    <message>
        <source>Registrazione EEG di lunga durata                     fino a 3 ore</source>
        <translation>Long EEG recording, up to 3 hours</translation>
    </message>
    <message>
        <source>Test di comunicazione fra lo strumento e la porta seriale  del computer.</source>
        <translation>Tests the link between the instrument and the computer&apos;s serial port.</translation>
    </message>
    <message>
        <source>Manuale strumento,  concetti e spiegazioni del biofeedback</source>
        <translation>Instrument manual, biofeedback concepts and explanations</translation>
    </message>
    <message>
        <source>Spiegazione per immagini dell&apos;uso e posizione degli elettrodi per EMG</source>
        <translation>Picture guide to using and placing the EMG electrodes</translation>
    </message>
    <message>
        <source> Menu&apos; di selezione </source>
        <translation> Main menu </translation>
    </message>
    <message>
        <source> delle varie opzioni</source>
        <translation> of the options</translation>
    </message>
    <message>
        <source>     Versione 3.6 </source>
        <translation>     Version 3.6 </translation>
    </message>
    <message>
        <source>     Gennaio 2021 </source>
        <translation>     January 2021 </translation>
    </message>
    <message>
        <source> VELQUOR  strumento a 2 canali elettroencefalografici (EEG),  per psicologia, benessere e svago.</source>
        <translation> VELQUOR  2-channel electroencephalography (EEG) instrument, for psychology, wellbeing and leisure.</translation>
    </message>
    <message>
        <source>Eseguire Test Porta Seriale!</source>
        <translation>Run the Serial Port Test!</translation>
    </message>
    <message>
        <source>File di installazione mancante o danneggiato:<byte value="xd"/>%1<byte value="xd"/>Eseguire Test Porta Seriale!</source>
        <translation>Installation file missing or damaged:<byte value="xd"/>%1<byte value="xd"/>Run the Serial Port Test!</translation>
    </message>
    <message>
        <source>Funzione non ancora disponibile in questa versione.</source>
        <translation>This function is not available in this version yet.</translation>
    </message>
</context>
</TS>
