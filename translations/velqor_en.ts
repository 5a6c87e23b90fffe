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
<context>
    <name>velqor::Form7</name>
    <message>
        <source>La stampa del documento selezionato avviene mediante un noto </source>
        <translation>The selected document is printed with a well-known </translation>
    </message>
    <message>
        <source>programma di Windows di nome Wordpad.exe    Per leggere e stampare</source>
        <translation>Windows program, Wordpad.exe.    To read, print</translation>
    </message>
    <message>
        <source>e modificare il testo, si consigliano le seguenti opzioni di Wordpad:</source>
        <translation>and edit the text, these Wordpad settings are advised:</translation>
    </message>
    <message>
        <source>Visualizza --&gt; opzioni --&gt; Documento RTF --&gt; a capo automatico </source>
        <translation>View --&gt; Options --&gt; Rich Text --&gt; Wrap to window </translation>
    </message>
    <message>
        <source>File --&gt; Imposta pagina --&gt; margine sinistro=20, Destro=10</source>
        <translation>File --&gt; Page Setup --&gt; left margin=20, right=10</translation>
    </message>
    <message>
        <source>Margine  Superiore=20,  Inferiore=20</source>
        <translation>Top margin=20,  bottom=20</translation>
    </message>
    <message>
        <source>Verificare la stampa con File --&gt; Anteprima di stampa </source>
        <translation>Check the printout with File --&gt; Print Preview </translation>
    </message>
    <message>
        <source>Accendere la stampante. Viene stampato il manuale mostrato.</source>
        <translation>Switch the printer on. The manual shown will be printed.</translation>
    </message>
    <message>
        <source>Stampa testo</source>
        <translation>Print text</translation>
    </message>
    <message>
        <source>Velquor - Manuali   Informativi</source>
        <translation>Velquor - Manuals</translation>
    </message>
    <message>
        <source> Manuale strumento</source>
        <translation> Instrument manual</translation>
    </message>
    <message>
        <source> Manuale Scientifico</source>
        <translation> Scientific manual</translation>
    </message>
    <message>
        <source>Manuale Biofeed</source>
        <translation>Biofeedback manual</translation>
    </message>
    <message>
        <source>Stampa       testo</source>
        <translation>Print       text</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source> SELEZIONE  DEI  MANUALI  INFORMATIVI </source>
        <translation> CHOOSE A MANUAL </translation>
    </message>
    <message>
        <source>Manuale non disponibile:<byte value="xd"/></source>
        <translation>Manual not available:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Il manuale non e&apos; un documento RTF:<byte value="xd"/></source>
        <translation>The manual is not an RTF document:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Il manuale e&apos; incompleto: viene mostrato il testo letto.<byte value="xd"/></source>
        <translation>The manual is incomplete: the text read so far is shown.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Stampa con Wordpad.exe</source>
        <translation>Print with Wordpad.exe</translation>
    </message>
    <message>
        <source>Impossibile avviare il programma di stampa:<byte value="xd"/></source>
        <translation>Cannot start the printing program:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Scegliere prima uno dei tre manuali.</source>
        <translation>Choose one of the three manuals first.</translation>
    </message>
</context>
</TS>
