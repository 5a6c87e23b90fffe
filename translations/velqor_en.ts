<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>velqor::CourseWindow</name>
    <message>
        <source>Velquor - Percorso allievo</source>
        <translation>Velquor - Trainee&apos;s course</translation>
    </message>
    <message>
        <source>Cerca allievo</source>
        <translation>Find trainee</translation>
    </message>
    <message>
        <source>Sedute</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Protocollo</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Durata</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Premiato</source>
        <translation>Rewarded</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Soglia</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Valutazioni per seduta (0-10)</source>
        <translation>Ratings per session (0-10)</translation>
    </message>
    <message>
        <source>Apri seduta</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>Valutazioni</source>
        <translation>Ratings</translation>
    </message>
    <message>
        <source>Rapporto PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>Uscita</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Il percorso degli allievi non si puo&apos; leggere:<byte value="xd"/></source>
        <translation>The trainees&apos; course record cannot be read:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Il percorso dell&apos;allievo non si puo&apos; leggere:<byte value="xd"/></source>
        <translation>The trainee&apos;s course cannot be read:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Scegliere prima una seduta.</source>
        <translation>Choose a session first.</translation>
    </message>
    <message>
        <source>Il file della seduta non c&apos;e&apos; piu&apos;:<byte value="xd"/></source>
        <translation>The session&apos;s file is no longer there:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Scegliere prima un allievo.</source>
        <translation>Choose a trainee first.</translation>
    </message>
    <message>
        <source>Il rapporto non si puo&apos; scrivere:<byte value="xd"/></source>
        <translation>The report cannot be written:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Rapporto del percorso scritto:<byte value="xd"/></source>
        <translation>Course report written:<byte value="xd"/></translation>
    </message>
</context>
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
        <translation> Main menu: </translation>
    </message>
    <message>
        <source> delle varie opzioni</source>
        <translation> choose an option</translation>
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
    <name>velqor::Form6</name>
    <message>
        <source>Premere Start per cercare di nuovo, End per chiudere.</source>
        <translation>Press Start to search again, End to close.</translation>
    </message>
    <message>
        <source>Velquor - Installation  File</source>
        <translation>Velquor - Installation  File</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Questo programma  effettua la ricerca  della</source>
        <translation>This program looks for the serial</translation>
    </message>
    <message>
        <source>porta di comunicazione seriale fra il vostro</source>
        <translation>communication port between your</translation>
    </message>
    <message>
        <source>computer ed  il  Velquor.</source>
        <translation>computer and the Velquor.</translation>
    </message>
    <message>
        <source>Collegate lo strumento alla  porta  seriale</source>
        <translation>Connect the instrument to the serial port</translation>
    </message>
    <message>
        <source>oppure alla porta USB tramite il necessario</source>
        <translation>or to a USB port through the</translation>
    </message>
    <message>
        <source>adattatore e senza inserire alcun sensore. </source>
        <translation>adapter, with no sensor plugged in. </translation>
    </message>
    <message>
        <source>Quindi premete START. </source>
        <translation>Then press START. </translation>
    </message>
    <message>
        <source>Verra&apos; creato un file di informazione.</source>
        <translation>An information file will be created.</translation>
    </message>
    <message>
        <source>Test Port n</source>
        <translation>Testing port </translation>
    </message>
    <message>
        <source>Attendere...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>Porta %1 di %2</source>
        <translation>Port %1 of %2</translation>
    </message>
    <message>
        <source>Found OK port </source>
        <translation>Instrument found on port </translation>
    </message>
    <message>
        <source>None serial port usable!</source>
        <translation>No usable serial port found!</translation>
    </message>
    <message>
        <source>Please verify the connection between</source>
        <translation>Please check the connection between</translation>
    </message>
    <message>
        <source>the instrument and the computer.</source>
        <translation>the instrument and the computer.</translation>
    </message>
    <message>
        <source> Attendere circa 10 secondi...</source>
        <translation> Please wait about 10 seconds...</translation>
    </message>
    <message>
        <source>Channel=</source>
        <translation>Channel=</translation>
    </message>
    <message>
        <source> OK!   Press END</source>
        <translation> OK!   Press END</translation>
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
<context>
    <name>velqor::Form8</name>
    <message>
        <source> Per prima cosa individuate sul vostro computer la porta seriale</source>
        <translation> First, find the serial port on your computer</translation>
    </message>
    <message>
        <source> Nei PC fissi, si trova sul retro ed ha  9 pin, come nella figura, </source>
        <translation> On a desktop PC it is at the back and has 9 pins, as in the picture, </translation>
    </message>
    <message>
        <source> quindi collegate il cavo del Velquor alla porta seriale</source>
        <translation> then plug the Velquor cable into the serial port</translation>
    </message>
    <message>
        <source> Quasi tutti i computers portatili non hanno la porta seriale....</source>
        <translation> Almost no laptop has a serial port....</translation>
    </message>
    <message>
        <source> In questo caso occorre installare il cavo di conversione USB--Seriale </source>
        <translation> In that case you need to install the USB-to-serial adapter cable </translation>
    </message>
    <message>
        <source> Il convertitore USB -Seriale va collegato ad una porta USB, e poi allo strumento</source>
        <translation> Plug the USB-to-serial adapter into a USB port, then into the instrument</translation>
    </message>
    <message>
        <source> Questo convertitore viene normalmente fornito insieme allo strumento.</source>
        <translation> The adapter normally comes with the instrument.</translation>
    </message>
    <message>
        <source> Questa immagine mostra il collegamento fra computer e cavo USB-Seriale </source>
        <translation> This picture shows the computer connected to the USB-to-serial cable </translation>
    </message>
    <message>
        <source> I drivers del convertiore sono contenuti nel CD di installazione del software.</source>
        <translation> The adapter&apos;s drivers are on the software installation CD.</translation>
    </message>
    <message>
        <source> Se utilizzate un computer portatile, verificate se il relativo alimentatore possiede </source>
        <translation> If you use a laptop, check whether its power adapter has </translation>
    </message>
    <message>
        <source> la presa di terra (spinotto centrale). Se ne e&apos; sprovvisto, usate il PC solo a BATTERIA!</source>
        <translation> an earth pin (the middle pin). If it has none, run the PC on BATTERY only!</translation>
    </message>
    <message>
        <source> Cio&apos; e&apos; importante per non avere un forte segnale di disturbo a 50Hz nel segnale EEG </source>
        <translation> This matters to keep strong 50 Hz interference out of the EEG signal </translation>
    </message>
    <message>
        <source> ed anche per la sicurezza della persona collegata allo strumento.</source>
        <translation> and for the safety of the person connected to the instrument.</translation>
    </message>
    <message>
        <source> Questa e&apos; la fascia per raccogliere il segnale EEG, dotata di due elettrodi d&apos;argento.</source>
        <translation> This is the headband that picks up the EEG signal, with two silver electrodes.</translation>
    </message>
    <message>
        <source> La fascia esiste in due versioni: una ha due cavetti su cui vanno messi due </source>
        <translation> The headband comes in two versions: one has two leads that take two </translation>
    </message>
    <message>
        <source> elettrodi autoadesivi dotati di attacco a clip.</source>
        <translation> self-adhesive electrodes with snap connectors.</translation>
    </message>
    <message>
        <source> Collegare la fascia allo strumento, mettere gel sotto i due elettrodi frontali.</source>
        <translation> Connect the headband to the instrument and put gel under the two forehead electrodes.</translation>
    </message>
    <message>
        <source> Questa e&apos; il secondo tipo di fascia, e&apos; dotata di due elettrodi d&apos;argento</source>
        <translation> This is the second kind of headband, with two silver electrodes</translation>
    </message>
    <message>
        <source> e ha due cavetti dotati di elettrodi a pinzetta per le orecchie. </source>
        <translation> and two leads with ear-clip electrodes. </translation>
    </message>
    <message>
        <source> Sia i due elettrodi frontali che quelli a pinzetta, vanno coperti con</source>
        <translation> Both the forehead electrodes and the ear clips must be covered with</translation>
    </message>
    <message>
        <source> gel conduttore prima di essere collegati al soggetto.</source>
        <translation> conductive gel before they are put on the subject.</translation>
    </message>
    <message>
        <source> Per prima cosa occorre mettere un po&apos; di gel sopra ognuno dei due elettrodi</source>
        <translation> First, put a little gel on each of the two electrodes</translation>
    </message>
    <message>
        <source> Poi attaccare due elettrodi autoadesivi agli attacchi a clip.</source>
        <translation> Then attach two self-adhesive electrodes to the snap connectors.</translation>
    </message>
    <message>
        <source> Ricordarsi di pulire la fascia con carta assorbente dopo l&apos;utilizzo.</source>
        <translation> Remember to clean the headband with paper towel after use.</translation>
    </message>
    <message>
        <source> Esempio di posizionamento della fascia attorno alla testa.</source>
        <translation> An example of the headband placed around the head.</translation>
    </message>
    <message>
        <source> Collegare poi gli elettrodi autoadesivi dietro le orecchie.</source>
        <translation> Then attach the self-adhesive electrodes behind the ears.</translation>
    </message>
    <message>
        <source> Con questo set, viene misurata l&apos;attivita&apos; EEG in sede frontale.</source>
        <translation> With this set, the EEG activity is measured at the forehead.</translation>
    </message>
    <message>
        <source> Ricordarsi di restare fermi ad occhi chiusi durante le misure EEG.</source>
        <translation> Remember to keep still with your eyes closed during EEG measurements.</translation>
    </message>
    <message>
        <source>Velquor   -  Immagini</source>
        <translation>Velquor   -  Pictures</translation>
    </message>
    <message>
        <source>        Argomenti</source>
        <translation>        Topics</translation>
    </message>
    <message>
        <source>Come collegare ed installare il Velquor</source>
        <translation>How to connect and install the Velquor</translation>
    </message>
    <message>
        <source>Come usare i sensori  EEG</source>
        <translation>How to use the EEG sensors</translation>
    </message>
    <message>
        <source>Avanti-indietro</source>
        <translation>Forward-back</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source> Istruzioni per l&apos;uso dello strumento e dei sensori.</source>
        <translation> How to use the instrument and the sensors.</translation>
    </message>
    <message>
        <source> Cliccare sui due argomenti disponibili.</source>
        <translation> Click one of the two topics.</translation>
    </message>
    <message>
        <source>Immagine non leggibile:
</source>
        <translation>Picture cannot be read:
</translation>
    </message>
    <message>
        <source>Immagine non trovata:
</source>
        <translation>Picture not found:
</translation>
    </message>
</context>
</TS>
